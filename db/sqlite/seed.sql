-- Rows every new database needs. @DATOS@ stands for the folder of the database file; the code that
-- runs this script replaces it through a bound parameter after the inserts.

INSERT INTO config (Categoria, Clave, Valor) VALUES
    ('General', 'Porcentaje IVA', '16'),
    ('General', 'Ruta Server', '@DATOS@'),
    ('General', 'Mostrar Stock u Outlet', 'No'),
    ('General', 'Ruta CRM', '@DATOS@/CRM'),
    ('Pedidos', 'Elemento Default', 'False'),
    ('Pedidos', 'Folio', '0'),
    ('Pedidos', 'Folio Entregas', '0'),
    ('Pedidos', 'Ruta Incidencias', '@DATOS@/Incidencias'),
    ('Salidas Internas', 'Folio', '0'),
    ('Reportes', 'Ruta de Reportes', '@DATOS@/Reportes'),
    ('Stock', 'Ruta imagenes', '@DATOS@/Imagenes/Stock'),
    ('Clientes', 'Ruta de Documentos', '@DATOS@/Documentos/Clientes'),
    ('Clientes', 'Status Default', '1'),
    ('Clientes', 'Tipo Cliente id', '1'),
    ('Clientes', 'Codigo', '0'),
    ('Proveedores', 'Status Default', '1'),
    ('Proveedores', 'Codigo', '0'),
    ('Compras', 'Autorizar Req a OC', '0'),
    ('Compras', 'Identificador Cancelada', '9'),
    ('Compras', 'Identificador Orden Cerrada', '3'),
    ('Compras', 'Identificador Orden Compra', '2'),
    ('Compras', 'Identificador Requisicion', '0'),
    ('Compras', 'Identificador Requisicion Autorizada', '1'),
    ('Compras', 'Unidad de medida default', '1'),
    ('Compras', 'Modificar O. C. Existentes', '0'),
    ('Compras', 'Modificar Requisiciones Existentes', '0'),
    ('Compras', 'Folio OC', '0'),
    ('Compras', 'Folio Req', '0'),
    ('Produccion', 'Ganancia Partida Default', '0'),
    ('Produccion', 'Ruta de Documentos', '@DATOS@/Documentos/Produccion'),
    ('Produccion', 'Folio', '0'),
    ('Plantillas', 'Ruta de Plantillas Documentos', '@DATOS@/Plantillas'),
    ('Materia Prima', 'Ruta de Documentos', '@DATOS@/Documentos/Materia Prima'),
    ('Almacen MP', 'Movimiento Almacen Entradas', '1'),
    ('Almacen MP', 'Movimiento Almacen Salidas', '2'),
    ('Almacen MP', 'Permitir Salidas Negativo', '0'),
    ('Almacen PT', 'Movimiento Almacen Entradas', '1'),
    ('Almacen PT', 'Movimiento Almacen Salidas', '2'),
    ('Almacen PT', 'Permitir Salidas Negativo', '0'),
    ('Cuentas bancarias', 'Movimiento Deposito Viatico', '1'),
    ('Cuentas bancarias', 'Movimiento Abono', '2'),
    ('Cuentas bancarias', 'Movimiento Cargo', '3'),
    ('Cuentas bancarias', 'Pago de cliente por proyecto', '4'),
    ('Cuentas bancarias', 'Pago a orden de compra a proveedor', '5'),
    ('Cuentas bancarias', 'Permitir Saldo Negativo', '0'),
    ('Viaticos', 'Folio', '0'),
    ('Servicios', 'Ruta Imagenes', '@DATOS@/Imagenes/Servicios'),
    ('Servicios', 'Folio', '0'),
    ('Servicios', 'Version Movil 32', '0'),
    ('Servicios', 'Version Movil 64', '0'),
    ('CxC', 'Ruta Facturas', '@DATOS@/Facturas');

INSERT INTO Oficinas (id_oficina, Oficina) VALUES (1, 'Matriz');

-- The administrator has no password until one is set from the change-password screen.
INSERT INTO Usuarios (id_usuario, Usuario, Clave, Acceso, Nombre, Administrador, Iniciales, EMail, Celular,
                      id_oficina, Vendedor, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados)
VALUES (1, 'admin', NULL, 1, 'Administrador', 1, 'ADM', '', '', 1, 0, 1, 1, 1);

INSERT INTO Usuarios_Categorias (Categoria) VALUES ('Pedidos'), ('Salidas'), ('Salidas Internas');

INSERT INTO Usuarios_TiposPermisos (Categoria, Permiso) VALUES
    ('Pedidos', 'Incidencias_Editar'),
    ('Salidas', 'Nuevo'),
    ('Salidas', 'Imprimir'),
    ('Salidas', 'Autorizar'),
    ('Salidas', 'Cancelar'),
    ('Salidas Internas', 'Nuevo'),
    ('Salidas Internas', 'Editar'),
    ('Salidas Internas', 'Imprimir'),
    ('Salidas Internas', 'Autorizar'),
    ('Salidas Internas', 'Cancelar');

INSERT INTO Empresa (Razon_Comercial, Razon_Social, RFC, Calle, Exterior, Interior, Colonia, Municipio, Estado,
                     Pais, CP, Fax, Telefonos, Web, Logo)
VALUES ('Mi Empresa', 'Mi Empresa S.A. de C.V.', 'XAXX010101000', '', '', '', '', '', '', 'México', '',
        '', '', '', '');

INSERT INTO Monedas (identificador, Moneda, Simbolo) VALUES (1, 'MXN', '$'), (2, 'USD', 'U$');

INSERT INTO tipos_cancelacion (Descripcion) VALUES
    ('El cliente canceló el pedido'),
    ('Precio no aceptado por el cliente'),
    ('Tiempo de entrega no aceptado'),
    ('Error de captura'),
    ('Pedido duplicado'),
    ('Otro motivo');

INSERT INTO Clientes_Tipos (Tipo, Tipo_Texto) VALUES (1, 'Cliente'), (2, 'Prospecto'), (3, 'Distribuidor');

-- Raw-material ids start above the range of product ids (see Materia_Prima).
INSERT INTO sqlite_sequence (name, seq) VALUES ('Materia_Prima', 1000000);
