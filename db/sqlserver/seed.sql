-- Rows every new database needs, SQL Server. One batch: set @Datos to the data folder of the installation first.
DECLARE @Datos nvarchar(200) = N'C:/Zarvek/Datos';

INSERT INTO dbo.config (Categoria, Clave, Valor) VALUES
    (N'General', N'Porcentaje IVA', N'16'),
    (N'General', N'Ruta Server', @Datos),
    (N'General', N'Mostrar Stock u Outlet', N'No'),
    (N'General', N'Ruta CRM', @Datos + N'/CRM'),
    (N'Pedidos', N'Elemento Default', N'False'),
    (N'Pedidos', N'Folio', N'0'),
    (N'Pedidos', N'Folio Entregas', N'0'),
    (N'Pedidos', N'Ruta Incidencias', @Datos + N'/Incidencias'),
    (N'Salidas Internas', N'Folio', N'0'),
    (N'Reportes', N'Ruta de Reportes', @Datos + N'/Reportes'),
    (N'Stock', N'Ruta imagenes', @Datos + N'/Imagenes/Stock'),
    (N'Clientes', N'Ruta de Documentos', @Datos + N'/Documentos/Clientes'),
    (N'Clientes', N'Status Default', N'1'),
    (N'Clientes', N'Tipo Cliente id', N'1'),
    (N'Clientes', N'Codigo', N'0'),
    (N'Proveedores', N'Status Default', N'1'),
    (N'Proveedores', N'Codigo', N'0'),
    (N'Compras', N'Autorizar Req a OC', N'0'),
    (N'Compras', N'Identificador Cancelada', N'9'),
    (N'Compras', N'Identificador Orden Cerrada', N'3'),
    (N'Compras', N'Identificador Orden Compra', N'2'),
    (N'Compras', N'Identificador Requisicion', N'0'),
    (N'Compras', N'Identificador Requisicion Autorizada', N'1'),
    (N'Compras', N'Unidad de medida default', N'1'),
    (N'Compras', N'Modificar O. C. Existentes', N'0'),
    (N'Compras', N'Modificar Requisiciones Existentes', N'0'),
    (N'Compras', N'Folio OC', N'0'),
    (N'Compras', N'Folio Req', N'0'),
    (N'Produccion', N'Ganancia Partida Default', N'0'),
    (N'Produccion', N'Ruta de Documentos', @Datos + N'/Documentos/Produccion'),
    (N'Produccion', N'Folio', N'0'),
    (N'Plantillas', N'Ruta de Plantillas Documentos', @Datos + N'/Plantillas'),
    (N'Materia Prima', N'Ruta de Documentos', @Datos + N'/Documentos/Materia Prima'),
    (N'Almacen MP', N'Movimiento Almacen Entradas', N'1'),
    (N'Almacen MP', N'Movimiento Almacen Salidas', N'2'),
    (N'Almacen MP', N'Permitir Salidas Negativo', N'0'),
    (N'Almacen PT', N'Movimiento Almacen Entradas', N'1'),
    (N'Almacen PT', N'Movimiento Almacen Salidas', N'2'),
    (N'Almacen PT', N'Permitir Salidas Negativo', N'0'),
    (N'Cuentas bancarias', N'Movimiento Deposito Viatico', N'1'),
    (N'Cuentas bancarias', N'Movimiento Abono', N'2'),
    (N'Cuentas bancarias', N'Movimiento Cargo', N'3'),
    (N'Cuentas bancarias', N'Pago de cliente por proyecto', N'4'),
    (N'Cuentas bancarias', N'Pago a orden de compra a proveedor', N'5'),
    (N'Cuentas bancarias', N'Permitir Saldo Negativo', N'0'),
    (N'Viaticos', N'Folio', N'0'),
    (N'Servicios', N'Ruta Imagenes', @Datos + N'/Imagenes/Servicios'),
    (N'Servicios', N'Folio', N'0'),
    (N'Servicios', N'Version Movil 32', N'0'),
    (N'Servicios', N'Version Movil 64', N'0'),
    (N'CxC', N'Ruta Facturas', @Datos + N'/Facturas');

INSERT INTO dbo.Oficinas (Oficina) VALUES (N'Matriz');

-- The administrator has no password until one is set from the change-password screen.
INSERT INTO dbo.Usuarios (Usuario, Clave, Acceso, Nombre, Administrador, Iniciales, EMail, Celular,
                          id_oficina, Vendedor, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados)
VALUES (N'admin', NULL, 1, N'Administrador', 1, N'ADM', N'', N'', 1, 0, 1, 1, 1);

INSERT INTO dbo.Usuarios_Categorias (Categoria) VALUES (N'Pedidos'), (N'Salidas'), (N'Salidas Internas');

INSERT INTO dbo.Usuarios_TiposPermisos (Categoria, Permiso) VALUES
    (N'Pedidos', N'Incidencias_Editar'),
    (N'Salidas', N'Nuevo'),
    (N'Salidas', N'Imprimir'),
    (N'Salidas', N'Autorizar'),
    (N'Salidas', N'Cancelar'),
    (N'Salidas Internas', N'Nuevo'),
    (N'Salidas Internas', N'Editar'),
    (N'Salidas Internas', N'Imprimir'),
    (N'Salidas Internas', N'Autorizar'),
    (N'Salidas Internas', N'Cancelar');

INSERT INTO dbo.Empresa (Razon_Comercial, Razon_Social, RFC, Calle, Exterior, Interior, Colonia, Municipio, Estado,
                         Pais, CP, Fax, Telefonos, Web, Logo)
VALUES (N'Mi Empresa', N'Mi Empresa S.A. de C.V.', N'XAXX010101000', N'', N'', N'', N'', N'', N'', N'México', N'',
        N'', N'', N'', N'');

INSERT INTO dbo.Monedas (identificador, Moneda, Simbolo) VALUES (1, N'MXN', N'$'), (2, N'USD', N'U$');

INSERT INTO dbo.tipos_cancelacion (Descripcion) VALUES
    (N'El cliente canceló el pedido'),
    (N'Precio no aceptado por el cliente'),
    (N'Tiempo de entrega no aceptado'),
    (N'Error de captura'),
    (N'Pedido duplicado'),
    (N'Otro motivo');

INSERT INTO dbo.Clientes_Tipos (Tipo, Tipo_Texto) VALUES (1, N'Cliente'), (2, N'Prospecto'), (3, N'Distribuidor');
GO
