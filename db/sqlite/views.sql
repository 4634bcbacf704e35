-- Views of the sales module, SQLite. Texts are joined with ||, each part wrapped in COALESCE.

CREATE VIEW vw_status_clientes AS
SELECT 0 AS Status, 'Inactivo' AS Status_Texto
UNION ALL SELECT 1, 'Activo'
UNION ALL SELECT 2, 'Suspendido';

-- The client's and users' texts are read by subqueries, not joins: a count or a page that needs none of them
-- then reads only an index of Pedidos (SQLite keeps a view's LEFT JOINs in a count even when no joined
-- column is used: a tenth of a second per hundred thousand orders).
CREATE VIEW vw_listaPedidos AS
SELECT p.id_pedido, p.id_cliente, p.UID, p.Status, p.Fecha, p.Folio,
       (SELECT c.Razon_Social FROM Clientes c WHERE c.id_cliente = p.id_cliente) AS Razon_Social,
       p.Total, p.Saldo, p.Observaciones,
       (SELECT c.Contacto FROM Clientes c WHERE c.id_cliente = p.id_cliente) AS Contacto,
       CASE p.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Entregado'
                     WHEN 3 THEN 'Cerrado' WHEN 9 THEN 'Cancelado' ELSE '' END AS StatusTexto,
       p.Es_Comercializacion,
       (SELECT uc.Nombre FROM Usuarios uc WHERE uc.id_usuario = p.id_usuario) AS Nombre,
       p.Fecha_Entrega, p.Moneda,
       (SELECT uv.Nombre FROM Usuarios uv WHERE uv.id_usuario = p.id_usuariovendedor) AS Vendedor,
       p.Pagado, p.id_usuariovendedor, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada,
       p.Fecha_Promesa_Pago, p.Cobranza, p.Anticipo,
       p.Fecha_Promesa_Pago_2, p.Fecha_Promesa_Pago_3, p.Fecha_Promesa_Pago_4, p.Fecha_Promesa_Pago_5,
       p.Total_Pagos, p.Sufijo, p.Pago_1, p.Pago_2, p.Pago_3, p.Pago_4, p.Pago_5,
       COALESCE(CAST(p.Folio AS TEXT), '')
           || CASE WHEN TRIM(COALESCE(p.Sufijo, '')) <> '' THEN '-' || TRIM(p.Sufijo) ELSE '' END AS FolioSufijo
FROM Pedidos p;

CREATE VIEW vw_lista_pedidosembarque AS
SELECT e.id_pedido_embarque, e.id_pedido, e.Folio, e.Fecha, e.Transporte, e.Placas, e.Conductor,
       e.Observaciones, e.Destinatario, e.Factura, e.Tipo, e.Fecha_Autorizacion, e.Status, e.id_cliente, e.Notas,
       CASE e.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                     WHEN 9 THEN 'Cancelado' ELSE '' END AS StatusTexto,
       p.Folio AS FolioPedido,
       COALESCE(p.Razon_Social, c.Razon_Social) AS Razon_Social
FROM Pedidos_Embarques e
LEFT JOIN Pedidos  p ON p.id_pedido  = e.id_pedido
LEFT JOIN Clientes c ON c.id_cliente = e.id_cliente;

CREATE VIEW vw_salidas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                     WHEN 9 THEN 'Cancelado' ELSE '' END AS StatusTexto
FROM Salidas_Internas s
WHERE COALESCE(s.Es_Entrada, 0) = 0;

CREATE VIEW vw_entradas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                     WHEN 9 THEN 'Cancelado' ELSE '' END AS StatusTexto
FROM Salidas_Internas s
WHERE COALESCE(s.Es_Entrada, 0) <> 0;

CREATE VIEW vw_clientes_lista AS
SELECT c.id_cliente, c.Tipo, c.Status, c.Codigo, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Telefonos,
       c.Contacto, c.Celular, c.Mail, c.Notas,
       t.Tipo_Texto, s.Status_Texto, u.Iniciales, u.Nombre AS nombre,
       c.Ultima_venta AS Ultima_Venta, c.Lista_Precios, c.id_usuariovendedor
FROM Clientes c
LEFT JOIN Clientes_Tipos t     ON t.Tipo = c.Tipo
LEFT JOIN vw_status_clientes s ON s.Status = c.Status
LEFT JOIN Usuarios u           ON u.id_usuario = c.id_usuariovendedor;

-- A client's stored addresses, oldest first: the first row is the one an order takes.
CREATE VIEW vw_clientes_domicilios AS
SELECT d.id_cliente, d.Descripcion, d.Calle, d.Exterior, d.Interior, d.Colonia, d.CP,
       d.Municipio, d.Estado, d.Pais, d.id_clientedireccion
FROM Clientes_Direcciones d
ORDER BY d.id_cliente, d.id_clientedireccion;

CREATE VIEW vw_cliente_domiciliofiscal AS
SELECT c.id_cliente, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Calle, c.Exterior, c.Interior,
       c.Colonia, c.Municipio, c.Estado, c.Pais, c.CP
FROM Clientes c;

CREATE VIEW vw_clientes_direcciones AS
SELECT d.id_cliente, d.id_clientedireccion, c.Razon_Comercial, c.Razon_Social, d.Descripcion,
       TRIM(COALESCE(d.Calle, '') || ' ' || COALESCE(d.Exterior, '') || ' ' || COALESCE(d.Interior, '') || ' '
            || COALESCE(d.Colonia, '') || ' ' || COALESCE(d.Municipio, '') || ' ' || COALESCE(d.Estado, '') || ' '
            || COALESCE(d.Pais, '') || ' ' || COALESCE(d.CP, '')) AS Domicilio,
       c.Contacto, c.Telefonos, c.Celular, c.Mail, c.Status
FROM Clientes_Direcciones d
JOIN Clientes c ON c.id_cliente = d.id_cliente;

-- Sales catalogue: products and raw materials. Raw-material ids lie above product ids, so ID is
-- unique across both and names the row to open by id.
CREATE VIEW vw_comercializacion AS
SELECT p.id_producto AS id_comercializacion, p.id_producto AS ID, p.Descripcion, p.Precio, p.Precio_USD,
       p.Tipo, p.Especificaciones, p.CODIGO, p.Numero_Parte, p.Modelo,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM Productos p
UNION ALL
SELECT m.id_materiaprima, m.id_materiaprima, m.Descripcion, m.Precio_Venta, m.Precio_USD,
       CASE WHEN COALESCE(m.Comercializacion, 0) <> 0 THEN 'Comercializaci' ELSE 'MP' END,
       m.Especificaciones, m.Numero_Parte, m.Numero_Parte, m.Modelo,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta
FROM Materia_Prima m;

CREATE VIEW vw_listaSoloProductos AS
SELECT p.id_producto, p.Descripcion, p.Tipo, p.Costo, p.Precio, p.Especificaciones, p.Notas,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM Productos p;

CREATE VIEW vw_listaVendedores AS
SELECT u.id_usuario, u.Nombre, u.Iniciales
FROM Usuarios u
WHERE COALESCE(u.Vendedor, 0) <> 0;

CREATE VIEW vw_personal AS
SELECT pe.id_personal,
       TRIM(COALESCE(pe.Nombre, '') || ' ' || COALESCE(pe.Apellidos, '')) COLLATE NOCASE AS NombreCompleto,
       pe.Puesto
FROM Personal pe;
