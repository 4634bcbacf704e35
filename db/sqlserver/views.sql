-- Views of the sales module, SQL Server. Each CREATE VIEW is its own batch.
-- Texts are joined with +, each part wrapped in COALESCE (a NULL part would null the whole text).

CREATE VIEW dbo.vw_status_clientes AS
SELECT CAST(0 AS smallint) AS Status, CAST('Inactivo' AS nvarchar(50)) AS Status_Texto
UNION ALL SELECT 1, 'Activo'
UNION ALL SELECT 2, 'Suspendido';
GO

CREATE VIEW dbo.vw_listaPedidos AS
SELECT p.id_pedido, p.id_cliente, p.UID, p.Status, p.Fecha, p.Folio,
       c.Razon_Social, p.Total, p.Saldo, p.Observaciones, c.Contacto,
       CAST(CASE p.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Entregado'
                          WHEN 3 THEN 'Cerrado' WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto,
       p.Es_Comercializacion, uc.Nombre AS Nombre, p.Fecha_Entrega, p.Moneda, uv.Nombre AS Vendedor,
       p.Pagado, p.id_usuariovendedor, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada,
       p.Fecha_Promesa_Pago, p.Cobranza, p.Anticipo,
       p.Fecha_Promesa_Pago_2, p.Fecha_Promesa_Pago_3, p.Fecha_Promesa_Pago_4, p.Fecha_Promesa_Pago_5,
       p.Total_Pagos, p.Sufijo, p.Pago_1, p.Pago_2, p.Pago_3, p.Pago_4, p.Pago_5,
       CAST(COALESCE(CAST(p.Folio AS nvarchar(30)), '')
            + CASE WHEN LTRIM(RTRIM(COALESCE(p.Sufijo, ''))) <> '' THEN '-' + LTRIM(RTRIM(p.Sufijo)) ELSE '' END
            AS nvarchar(33)) AS FolioSufijo
FROM dbo.Pedidos p
LEFT JOIN dbo.Clientes c  ON c.id_cliente  = p.id_cliente
LEFT JOIN dbo.Usuarios uc ON uc.id_usuario = p.id_usuario
LEFT JOIN dbo.Usuarios uv ON uv.id_usuario = p.id_usuariovendedor;
GO

CREATE VIEW dbo.vw_lista_pedidosembarque AS
SELECT e.id_pedido_embarque, e.id_pedido, e.Folio, e.Fecha, e.Transporte, e.Placas, e.Conductor,
       e.Observaciones, e.Destinatario, e.Factura, e.Tipo, e.Fecha_Autorizacion, e.Status, e.id_cliente, e.Notas,
       CAST(CASE e.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto,
       p.Folio AS FolioPedido,
       COALESCE(p.Razon_Social, c.Razon_Social) AS Razon_Social
FROM dbo.Pedidos_Embarques e
LEFT JOIN dbo.Pedidos  p ON p.id_pedido  = e.id_pedido
LEFT JOIN dbo.Clientes c ON c.id_cliente = e.id_cliente;
GO

CREATE VIEW dbo.vw_salidas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CAST(CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto
FROM dbo.Salidas_Internas s
WHERE COALESCE(s.Es_Entrada, 0) = 0;
GO

CREATE VIEW dbo.vw_entradas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CAST(CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto
FROM dbo.Salidas_Internas s
WHERE s.Es_Entrada = 1;
GO

CREATE VIEW dbo.vw_clientes_lista AS
SELECT c.id_cliente, c.Tipo, c.Status, c.Codigo, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Telefonos,
       c.Contacto, c.Celular, c.Mail, c.Notas,
       t.Tipo_Texto, s.Status_Texto, u.Iniciales, u.Nombre AS nombre,
       c.Ultima_venta AS Ultima_Venta, c.Lista_Precios, c.id_usuariovendedor
FROM dbo.Clientes c
LEFT JOIN dbo.Clientes_Tipos t     ON t.Tipo = c.Tipo
LEFT JOIN dbo.vw_status_clientes s ON s.Status = c.Status
LEFT JOIN dbo.Usuarios u           ON u.id_usuario = c.id_usuariovendedor;
GO

-- A client's stored addresses. A view cannot order its rows here; id_clientedireccion gives the order.
CREATE VIEW dbo.vw_clientes_domicilios AS
SELECT d.id_cliente, d.Descripcion, d.Calle, d.Exterior, d.Interior, d.Colonia, d.CP,
       d.Municipio, d.Estado, d.Pais, d.id_clientedireccion
FROM dbo.Clientes_Direcciones d;
GO

CREATE VIEW dbo.vw_cliente_domiciliofiscal AS
SELECT c.id_cliente, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Calle, c.Exterior, c.Interior,
       c.Colonia, c.Municipio, c.Estado, c.Pais, c.CP
FROM dbo.Clientes c;
GO

CREATE VIEW dbo.vw_clientes_direcciones AS
SELECT d.id_cliente, d.id_clientedireccion, c.Razon_Comercial, c.Razon_Social, d.Descripcion,
       CAST(LTRIM(RTRIM(COALESCE(d.Calle, '') + ' ' + COALESCE(d.Exterior, '') + ' ' + COALESCE(d.Interior, '') + ' '
            + COALESCE(d.Colonia, '') + ' ' + COALESCE(d.Municipio, '') + ' ' + COALESCE(d.Estado, '') + ' '
            + COALESCE(d.Pais, '') + ' ' + COALESCE(d.CP, ''))) AS nvarchar(333)) AS Domicilio,
       c.Contacto, c.Telefonos, c.Celular, c.Mail, c.Status
FROM dbo.Clientes_Direcciones d
JOIN dbo.Clientes c ON c.id_cliente = d.id_cliente;
GO

-- Sales catalogue: products and raw materials. Raw-material ids lie above product ids, so ID is
-- unique across both and names the row to open by id.
CREATE VIEW dbo.vw_comercializacion AS
SELECT p.id_producto AS id_comercializacion, p.id_producto AS ID, CAST(p.Descripcion AS nvarchar(255)) AS Descripcion,
       p.Precio, p.Precio_USD, CAST(p.Tipo AS nvarchar(14)) AS Tipo,
       p.Especificaciones, p.CODIGO, p.Numero_Parte, p.Modelo,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM dbo.Productos p
UNION ALL
SELECT m.id_materiaprima, m.id_materiaprima, CAST(m.Descripcion AS nvarchar(255)), m.Precio_Venta, m.Precio_USD,
       CAST(CASE WHEN COALESCE(m.Comercializacion, 0) <> 0 THEN 'Comercializaci' ELSE 'MP' END AS nvarchar(14)),
       m.Especificaciones, m.Numero_Parte, m.Numero_Parte, m.Modelo,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta
FROM dbo.Materia_Prima m;
GO

CREATE VIEW dbo.vw_listaSoloProductos AS
SELECT p.id_producto, p.Descripcion, p.Tipo, p.Costo, p.Precio, p.Especificaciones, p.Notas,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM dbo.Productos p;
GO

CREATE VIEW dbo.vw_listaVendedores AS
SELECT u.id_usuario, u.Nombre, u.Iniciales
FROM dbo.Usuarios u
WHERE u.Vendedor = 1;
GO

CREATE VIEW dbo.vw_personal AS
SELECT pe.id_personal,
       CAST(LTRIM(RTRIM(COALESCE(pe.Nombre, '') + ' ' + COALESCE(pe.Apellidos, ''))) AS nvarchar(151)) AS NombreCompleto,
       pe.Puesto
FROM dbo.Personal pe;
GO
