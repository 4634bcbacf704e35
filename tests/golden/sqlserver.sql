-- Every statement the sales module sends to SQL Server, one per batch, as the server receives it
-- from the ODBC driver (parameters as @P1, @P2, ...). Written by SentenciasSqlServerTest; do not edit by hand.
-- The schema scripts of db/sqlserver are not copied here: the T-SQL check reads them as they stand.

-- 1. connection: schema check on open
SELECT TOP 1 id_config FROM config
GO

-- 2. TdmZarvek.fdqBitacora: open
select * from Bitacora WITH (NOLOCK)
GO

-- 3. TdmZarvek.fdqCalendario: open
select * from calendario_servicios where id_calendarioservicio = @P1
GO

-- 4. TdmZarvek.fdqCalendarioPersonal: open
select * from Calendario_Servicios_Personal where id_calendarioservicio = @P1
GO

-- 5. TdmZarvek.fdqClientePedido: open
select id_cliente from Pedidos with (nolock) where id_pedido = @P1
GO

-- 6. TdmZarvek.fdqClientes: open
select * from vw_clientes_lista WITH (NOLOCK) where Status = 1 order by Razon_Social
GO

-- 7. TdmZarvek.fdqClientesDirecciones: open
select * from vw_clientes_direcciones with (NoLock) where ( (not (Domicilio is null)) and (LTrim(RTrim(Domicilio)) <> '') ) and (id_cliente = @P1) and Status = 1 order by Descripcion
GO

-- 8. TdmZarvek.fdqComercializacion: open
select * from vw_comercializacion WITH (NOLOCK)
GO

-- 9. TdmZarvek.fdqContactos: open
select * from Clientes_Contactos where id_cliente = @P1 order by contacto
GO

-- 10. TdmZarvek.fdqDetalle: open
select * from Pedidos_Detalle where id_pedido = @P1
GO

-- 11. TdmZarvek.fdqDirecciones: open
select * from Clientes_Direcciones where id_cliente = @P1 order by Descripcion
GO

-- 12. TdmZarvek.fdqDomicilios: open
select * from vw_clientes_domicilios where id_cliente = @P1
GO

-- 13. TdmZarvek.fdqElementos: open
select * from Pedidos_Elementos WITH (NOLOCK) where id_pedido = @P1
GO

-- 14. TdmZarvek.fdqEntregas: open
select * from Pedidos_Embarques where id_pedido_embarque = @P1
GO

-- 15. TdmZarvek.fdqEntregasDetalle: open
select * from Pedidos_EmbarquesDetalle where id_pedido_embarque = @P1
GO

-- 16. TdmZarvek.fdqFiscal: open
select * from vw_cliente_domiciliofiscal where id_cliente = @P1
GO

-- 17. TdmZarvek.fdqListaPedidos: open
select * from vw_listaPedidos WITH (NOLOCK) where id_pedido = @P1
GO

-- 18. TdmZarvek.fdqMateriaPrima: open
select * from Materia_Prima WITH (NOLOCK) where id_materiaprima = @P1
GO

-- 19. TdmZarvek.fdqMonedas: open
select * from Monedas WITH (NOLOCK)
GO

-- 20. TdmZarvek.fdqPaqueteria: open
select id_paqueteria, Nombre from paqueterias order by Nombre
GO

-- 21. TdmZarvek.fdqPedidoPagos: open
select sum(Monto) as Pagado from CxC_Pagos where id_pedido = @P1
GO

-- 22. TdmZarvek.fdqPedidoSubdetalle: open
select * from Pedidos_Subpartidas where id_pedidodetalle = @P1
GO

-- 23. TdmZarvek.fdqPedidos: open
select * from Pedidos WITH (NOLOCK) where id_pedido = @P1
GO

-- 24. TdmZarvek.fdqPersonal: open
select * from vw_personal order by NombreCompleto
GO

-- 25. TdmZarvek.fdqProduccion: open
select id_produccion, Status, Folio, Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Avance
from Produccion
where id_pedido = @P1
order by Fecha
GO

-- 26. TdmZarvek.fdqProductos: open
select * from vw_listaSoloProductos WITH (NOLOCK) order by Descripcion
GO

-- 27. TdmZarvek.fdqProductosPartidas: open
select * from Productos_Partidas WITH (NOLOCK) where id_producto = @P1 order by Orden
GO

-- 28. TdmZarvek.fdqProductosSubpartidas: open
Select * from Productos_SubPartidas WITH (NOLOCK) where id_productoPartida = @P1
GO

-- 29. TdmZarvek.fdqSalidasInternas: open
select * from Salidas_Internas where id_salidainterna = @P1
GO

-- 30. TdmZarvek.fdqSalidasInternasDetalle: open
select * from Salidas_InternasDetalle where id_salidainterna = @P1
GO

-- 31. TdmZarvek.fdqSubpartidas: open
select * from Pedidos_Subpartidas WITH (NOLOCK) where id_pedidodetalle = @P1
GO

-- 32. TdmZarvek.fdqTiposCancelacion: open
select * from tipos_cancelacion
GO

-- 33. TdmZarvek.fdqTotalPedidos: open
select count(*) as Total from Pedidos where Folio = @P1
GO

-- 34. TdmZarvek.fdqUsuarios: open
select * from vw_listaVendedores WITH (nolock) order by Nombre
GO

-- 35. TdmZarvek.AbrirPedidos(0)
SELECT id_config, Categoria, Clave, Valor FROM config WHERE Categoria = @P1 AND Clave = @P2 ORDER BY id_config
GO

-- 36. TdmZarvek.AbrirPedidos(activos)
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t
) AS zv_cuenta
GO

-- 37. TdmZarvek.AbrirPedidos(todos)
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
) AS zv_t
) AS zv_cuenta
GO

-- 38. TdmZarvek.AbrirPedidoLista(activos)
select * from vw_listaPedidos WITH (NOLOCK) where id_pedido = @P1
 and Status = 1
GO

-- 39. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [Folio], [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 40. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT TOP 1 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Folio] LIKE @P1 ESCAPE '\' ORDER BY [Folio], [id_pedido]
GO

-- 41. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [Folio] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 42. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([Folio] IS NULL OR [Folio] < @P1 OR ([Folio] = @P2 AND [id_pedido] < @P3))
) AS zv_cuenta
GO

-- 43. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [Folio], [id_pedido]
GO

-- 44. TdmZarvek.AbrirEntregas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t
) AS zv_cuenta
GO

-- 45. TdmZarvek.AbrirComisiones(seller)
select p.id_pedido, p.id_usuariovendedor, p.Fecha, p.Folio, p.Razon_Social, p.Moneda, p.Total, p.Saldo, p.Es_Comercializacion, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada, u.Nombre
from Pedidos p
  left join Usuarios u on p.id_usuariovendedor = u.id_usuario
where (p.Status < 3) and ( (p.Comision_Pagada is null) or (p.Comision_Pagada = 0) )  
  and (p.id_usuariovendedor = @P1)
order by p.Folio
GO

-- 46. TdmZarvek.AbrirSalidasInternas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t
) AS zv_cuenta
GO

-- 47. TdmZarvek.AbrirEntradasInternas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t
) AS zv_cuenta
GO

-- 48. smqEntradasInternas: count and first page
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 49. smqEntradasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 50. smqEntradasInternas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] < @P1
) AS zv_cuenta
GO

-- 51. smqEntradasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna]
GO

-- 52. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 53. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [StatusTexto] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 54. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] > @P1 OR ([StatusTexto] = @P2 AND [id_salidainterna] > @P3))
) AS zv_cuenta
GO

-- 55. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC
GO

-- 56. smqEntradasInternas: find
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Tipo] LIKE @P2 ESCAPE '\' OR [Folio] LIKE @P3 ESCAPE '\' OR [Transporte] LIKE @P4 ESCAPE '\' OR [Placas] LIKE @P5 ESCAPE '\' OR [Conductor] LIKE @P6 ESCAPE '\' OR [Destinatario] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Tipo] LIKE @P9 ESCAPE '\' OR [Folio] LIKE @P10 ESCAPE '\' OR [Transporte] LIKE @P11 ESCAPE '\' OR [Placas] LIKE @P12 ESCAPE '\' OR [Conductor] LIKE @P13 ESCAPE '\' OR [Destinatario] LIKE @P14 ESCAPE '\')
GO

-- 57. smqEntradasInternas: find
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 58. smqEntradasInternas: find within a range of Fecha
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Tipo] LIKE @P4 ESCAPE '\' OR [Folio] LIKE @P5 ESCAPE '\' OR [Transporte] LIKE @P6 ESCAPE '\' OR [Placas] LIKE @P7 ESCAPE '\' OR [Conductor] LIKE @P8 ESCAPE '\' OR [Destinatario] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Tipo] LIKE @P11 ESCAPE '\' OR [Folio] LIKE @P12 ESCAPE '\' OR [Transporte] LIKE @P13 ESCAPE '\' OR [Placas] LIKE @P14 ESCAPE '\' OR [Conductor] LIKE @P15 ESCAPE '\' OR [Destinatario] LIKE @P16 ESCAPE '\')
GO

-- 59. smqEntradasInternas: find within a range of Fecha
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 60. smqEntradasInternas: every row (exports)
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8) ORDER BY [id_salidainterna]
GO

-- 61. smqEntregas: count and first page
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 62. smqEntregas: locate by key
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] = @P2
GO

-- 63. smqEntregas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] < @P2
) AS zv_cuenta
GO

-- 64. smqEntregas: locate by key
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido_embarque]
GO

-- 65. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido] DESC, [id_pedido_embarque] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 66. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] = @P2
GO

-- 67. smqEntregas: sorted by id_pedido, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE ([id_pedido] > @P2 OR ([id_pedido] = @P3 AND [id_pedido_embarque] > @P4))
) AS zv_cuenta
GO

-- 68. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido] DESC, [id_pedido_embarque] DESC
GO

-- 69. smqEntregas: find
SELECT TOP 1001 [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE ([StatusTexto] LIKE @P2 ESCAPE '\' OR [Tipo] LIKE @P3 ESCAPE '\' OR [Folio] LIKE @P4 ESCAPE '\' OR [Transporte] LIKE @P5 ESCAPE '\' OR [Placas] LIKE @P6 ESCAPE '\' OR [Conductor] LIKE @P7 ESCAPE '\' OR [Destinatario] LIKE @P8 ESCAPE '\' OR [FolioPedido] LIKE @P9 ESCAPE '\' OR [Razon_Social] LIKE @P10 ESCAPE '\') AND ([StatusTexto] LIKE @P11 ESCAPE '\' OR [Tipo] LIKE @P12 ESCAPE '\' OR [Folio] LIKE @P13 ESCAPE '\' OR [Transporte] LIKE @P14 ESCAPE '\' OR [Placas] LIKE @P15 ESCAPE '\' OR [Conductor] LIKE @P16 ESCAPE '\' OR [Destinatario] LIKE @P17 ESCAPE '\' OR [FolioPedido] LIKE @P18 ESCAPE '\' OR [Razon_Social] LIKE @P19 ESCAPE '\')
GO

-- 70. smqEntregas: find
SELECT * FROM (SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 71. smqEntregas: find within a range of Fecha
SELECT TOP 1001 [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND ([StatusTexto] LIKE @P4 ESCAPE '\' OR [Tipo] LIKE @P5 ESCAPE '\' OR [Folio] LIKE @P6 ESCAPE '\' OR [Transporte] LIKE @P7 ESCAPE '\' OR [Placas] LIKE @P8 ESCAPE '\' OR [Conductor] LIKE @P9 ESCAPE '\' OR [Destinatario] LIKE @P10 ESCAPE '\' OR [FolioPedido] LIKE @P11 ESCAPE '\' OR [Razon_Social] LIKE @P12 ESCAPE '\') AND ([StatusTexto] LIKE @P13 ESCAPE '\' OR [Tipo] LIKE @P14 ESCAPE '\' OR [Folio] LIKE @P15 ESCAPE '\' OR [Transporte] LIKE @P16 ESCAPE '\' OR [Placas] LIKE @P17 ESCAPE '\' OR [Conductor] LIKE @P18 ESCAPE '\' OR [Destinatario] LIKE @P19 ESCAPE '\' OR [FolioPedido] LIKE @P20 ESCAPE '\' OR [Razon_Social] LIKE @P21 ESCAPE '\')
GO

-- 72. smqEntregas: find within a range of Fecha
SELECT * FROM (SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND [id_pedido_embarque] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 73. smqEntregas: every row (exports)
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND [id_pedido_embarque] IN (7,8) ORDER BY [id_pedido_embarque]
GO

-- 74. smqListaPedidos: count and first page
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 75. smqListaPedidos: locate by key
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 76. smqListaPedidos: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] < @P1
) AS zv_cuenta
GO

-- 77. smqListaPedidos: locate by key
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_pedido]
GO

-- 78. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_cliente] DESC, [id_pedido] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 79. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_cliente] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 80. smqListaPedidos: sorted by id_cliente, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([id_cliente] > @P1 OR ([id_cliente] = @P2 AND [id_pedido] > @P3))
) AS zv_cuenta
GO

-- 81. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_cliente] DESC, [id_pedido] DESC
GO

-- 82. smqListaPedidos: find
SELECT TOP 1001 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Folio] LIKE @P2 ESCAPE '\' OR [FolioSufijo] LIKE @P3 ESCAPE '\' OR [Razon_Social] LIKE @P4 ESCAPE '\' OR [Contacto] LIKE @P5 ESCAPE '\' OR [Observaciones] LIKE @P6 ESCAPE '\' OR [Vendedor] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Folio] LIKE @P9 ESCAPE '\' OR [FolioSufijo] LIKE @P10 ESCAPE '\' OR [Razon_Social] LIKE @P11 ESCAPE '\' OR [Contacto] LIKE @P12 ESCAPE '\' OR [Observaciones] LIKE @P13 ESCAPE '\' OR [Vendedor] LIKE @P14 ESCAPE '\')
GO

-- 83. smqListaPedidos: find
SELECT * FROM (SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 84. smqListaPedidos: find within a range of Fecha
SELECT TOP 1001 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Folio] LIKE @P4 ESCAPE '\' OR [FolioSufijo] LIKE @P5 ESCAPE '\' OR [Razon_Social] LIKE @P6 ESCAPE '\' OR [Contacto] LIKE @P7 ESCAPE '\' OR [Observaciones] LIKE @P8 ESCAPE '\' OR [Vendedor] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Folio] LIKE @P11 ESCAPE '\' OR [FolioSufijo] LIKE @P12 ESCAPE '\' OR [Razon_Social] LIKE @P13 ESCAPE '\' OR [Contacto] LIKE @P14 ESCAPE '\' OR [Observaciones] LIKE @P15 ESCAPE '\' OR [Vendedor] LIKE @P16 ESCAPE '\')
GO

-- 85. smqListaPedidos: find within a range of Fecha
SELECT * FROM (SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_pedido] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 86. smqListaPedidos: every row (exports)
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_pedido] IN (7,8) ORDER BY [id_pedido]
GO

-- 87. smqSalidasInternas: count and first page
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 88. smqSalidasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 89. smqSalidasInternas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] < @P1
) AS zv_cuenta
GO

-- 90. smqSalidasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna]
GO

-- 91. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 92. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [StatusTexto] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 93. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] > @P1 OR ([StatusTexto] = @P2 AND [id_salidainterna] > @P3))
) AS zv_cuenta
GO

-- 94. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC
GO

-- 95. smqSalidasInternas: find
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Tipo] LIKE @P2 ESCAPE '\' OR [Folio] LIKE @P3 ESCAPE '\' OR [Transporte] LIKE @P4 ESCAPE '\' OR [Placas] LIKE @P5 ESCAPE '\' OR [Conductor] LIKE @P6 ESCAPE '\' OR [Destinatario] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Tipo] LIKE @P9 ESCAPE '\' OR [Folio] LIKE @P10 ESCAPE '\' OR [Transporte] LIKE @P11 ESCAPE '\' OR [Placas] LIKE @P12 ESCAPE '\' OR [Conductor] LIKE @P13 ESCAPE '\' OR [Destinatario] LIKE @P14 ESCAPE '\')
GO

-- 96. smqSalidasInternas: find
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 97. smqSalidasInternas: find within a range of Fecha
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Tipo] LIKE @P4 ESCAPE '\' OR [Folio] LIKE @P5 ESCAPE '\' OR [Transporte] LIKE @P6 ESCAPE '\' OR [Placas] LIKE @P7 ESCAPE '\' OR [Conductor] LIKE @P8 ESCAPE '\' OR [Destinatario] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Tipo] LIKE @P11 ESCAPE '\' OR [Folio] LIKE @P12 ESCAPE '\' OR [Transporte] LIKE @P13 ESCAPE '\' OR [Placas] LIKE @P14 ESCAPE '\' OR [Conductor] LIKE @P15 ESCAPE '\' OR [Destinatario] LIKE @P16 ESCAPE '\')
GO

-- 98. smqSalidasInternas: find within a range of Fecha
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 99. smqSalidasInternas: every row (exports)
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8) ORDER BY [id_salidainterna]
GO

-- 100. TdmZarvek.CambiarNota: note of a delivery
update Pedidos_Embarques set Notas = @P1 where id_pedido_embarque = @P2 and coalesce(Notas, '') = coalesce(@P3, '')
GO

-- 101. TdmZarvek.ClienteUltimaVenta: last sale of a client
update Clientes set Ultima_venta = @P1 where id_cliente = @P2
GO

-- 102. TConfig.SiguienteNumero: counter read and compare-and-set
UPDATE config SET Valor = @P1 WHERE id_config = @P2 AND Valor = @P3
GO

-- 103. TConfig.Escribir: setting read and written
UPDATE config SET Valor = @P1 WHERE id_config = @P2
GO

-- 104. TConfig.Escribir: new setting
INSERT INTO config (Categoria, Clave, Valor) VALUES (@P1, @P2, @P3)
GO

-- 105. TFDUsuario.Login: sign-in
select id_usuario, Acceso from Usuarios WITH (NOLOCK) where Usuario = @P1 and Clave = @P2
GO

-- 106. TFDUsuario.Login: sign-in
select Nombre, Administrador, Acceso from Usuarios WITH (NOLOCK) where id_usuario = @P1
GO

-- 107. TFDUsuario.Login: sign-in
select id_oficina, Vendedor, EMail, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados from Usuarios where (id_usuario = @P1)
GO

-- 108. TFDUsuario.Login: sign-in
select Oficina from Oficinas where (id_oficina = @P1)
GO

-- 109. TFDUsuario.CambiarClave: password
update Usuarios set Clave = @P1 where id_usuario = @P2
GO

-- 110. TERPUsuario: preferences
update Usuarios set MostrarNotificaciones = @P1 where (id_usuario = @P2)
GO

-- 111. TERPUsuario: preferences
update Usuarios set Editar_Pedidos_Autorizados = @P1 where (id_usuario = @P2)
GO

-- 112. TPermisos.Permiso: permissions
select top 1 Permiso from Usuarios_Permisos WITH (NOLOCK) where id_usuario = @P1 and Categoria = @P2 and Opcion = @P3
GO

-- 113. TPermisos.Permiso: permissions
select top 1 [Autorizar_Pedidos] from Usuarios WITH (NOLOCK) where id_usuario = @P1
GO

-- 114. TdmZarvek.AbrirComisiones(administrator)
select p.id_pedido, p.id_usuariovendedor, p.Fecha, p.Folio, p.Razon_Social, p.Moneda, p.Total, p.Saldo, p.Es_Comercializacion, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada, u.Nombre
from Pedidos p
  left join Usuarios u on p.id_usuariovendedor = u.id_usuario
where (p.Status < 3) and ( (p.Comision_Pagada is null) or (p.Comision_Pagada = 0) )  
order by p.Folio
GO

-- 115. TdmZarvek.fdqCalendario: update of calendario_servicios
UPDATE calendario_servicios SET [id_usuario] = @P1, [ID] = @P2, [Fecha_Inicio] = @P3, [Fecha_Fin] = @P4, [EventType] = @P5, [Options] = @P6, [Titulo] = @P7, [Notas] = @P8, [Color] = @P9, [Location] = @P10, [State] = @P11 WHERE [id_calendarioservicio] = @P12 AND [id_usuario] = @P13 AND [ID] = @P14 AND CAST([Fecha_Inicio] AS datetime2(3)) = CAST(@P15 AS datetime2(3)) AND CAST([Fecha_Fin] AS datetime2(3)) = CAST(@P16 AS datetime2(3)) AND [EventType] = @P17 AND [Options] = @P18 AND LEFT([Titulo], 150) = @P19 AND CAST([Notas] AS nvarchar(max)) = @P20 AND [Color] = @P21 AND LEFT([Location], 255) = @P22 AND [State] = @P23
GO

-- 116. TdmZarvek.fdqCalendario: delete of calendario_servicios
DELETE FROM calendario_servicios WHERE [id_calendarioservicio] = @P1 AND [id_usuario] = @P2 AND [ID] = @P3 AND CAST([Fecha_Inicio] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND CAST([Fecha_Fin] AS datetime2(3)) = CAST(@P5 AS datetime2(3)) AND [EventType] = @P6 AND [Options] = @P7 AND LEFT([Titulo], 150) = @P8 AND CAST([Notas] AS nvarchar(max)) = @P9 AND [Color] = @P10 AND LEFT([Location], 255) = @P11 AND [State] = @P12
GO

-- 117. TdmZarvek.fdqCalendario: insert of calendario_servicios
SET NOCOUNT ON; INSERT INTO calendario_servicios ([id_usuario], [ID], [Fecha_Inicio], [Fecha_Fin], [EventType], [Options], [Titulo], [Notas], [Color], [Location], [State]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 118. TdmZarvek.fdqCalendarioPersonal: update of Calendario_Servicios_Personal
UPDATE Calendario_Servicios_Personal SET [id_calendarioservicio] = @P1, [id_personal] = @P2, [id_usuario] = @P3, [Notas] = @P4 WHERE [id_calendariopersonal] = @P5 AND [id_calendarioservicio] = @P6 AND [id_personal] = @P7 AND [id_usuario] = @P8 AND LEFT([Notas], 255) = @P9
GO

-- 119. TdmZarvek.fdqCalendarioPersonal: delete of Calendario_Servicios_Personal
DELETE FROM Calendario_Servicios_Personal WHERE [id_calendariopersonal] = @P1 AND [id_calendarioservicio] = @P2 AND [id_personal] = @P3 AND [id_usuario] = @P4 AND LEFT([Notas], 255) = @P5
GO

-- 120. TdmZarvek.fdqCalendarioPersonal: insert of Calendario_Servicios_Personal
SET NOCOUNT ON; INSERT INTO Calendario_Servicios_Personal ([id_calendarioservicio], [id_personal], [id_usuario], [Notas]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 121. TdmZarvek.fdqComisiones: update of Pedidos
UPDATE Pedidos SET [Folio] = @P1, [Fecha] = @P2, [Razon_Social] = @P3, [Moneda] = @P4, [Total] = @P5, [Saldo] = @P6, [Porcentaje_Comision] = @P7, [Comision] = @P8 WHERE [id_pedido] = @P9 AND [Folio] = @P10 AND CAST([Fecha] AS datetime2(3)) = CAST(@P11 AS datetime2(3)) AND LEFT([Razon_Social], 100) = @P12 AND LEFT([Moneda], 20) = @P13 AND ABS([Total] - @P14) < 0.00005 AND ABS([Saldo] - @P15) < 0.00005 AND [Es_Comercializacion] = @P16 AND ABS([Porcentaje_Comision] - @P17) < 0.005 AND ABS([Comision] - @P18) < 0.00005 AND [Comision_Pagada] = @P19
GO

-- 122. TdmZarvek.fdqDetalle: update of Pedidos_Detalle
UPDATE Pedidos_Detalle SET [id_produccion] = @P1, [id_pedido] = @P2, [id_producto] = @P3, [UID] = @P4, [Cantidad] = @P5, [Descripcion] = @P6, [Especificaciones] = @P7, [Precio_Unitario] = @P8, [Importe] = @P9, [IVA] = @P10, [Notas] = @P11, [id_pedidoelemento] = @P12, [Tipo_Comercializacion] = @P13, [Moneda] = @P14, [Porcentaje_Descuento] = @P15, [Descuento] = @P16 WHERE [id_pedidodetalle] = @P17 AND [id_produccion] = @P18 AND [id_pedido] = @P19 AND [id_producto] = @P20 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P21 AS nvarchar(38)), '{', ''), '}', '')) AND ABS([Cantidad] - @P22) < 0.00005 AND LEFT([Descripcion], 255) = @P23 AND CAST([Especificaciones] AS nvarchar(max)) = @P24 AND ABS([Precio_Unitario] - @P25) < 0.00005 AND ABS([Importe] - @P26) < 0.00005 AND ABS([IVA] - @P27) < 0.00005 AND LEFT([Notas], 512) = @P28 AND [id_pedidoelemento] = @P29 AND LEFT([Tipo_Comercializacion], 20) = @P30 AND LEFT([Moneda], 20) = @P31 AND ABS([Porcentaje_Descuento] - @P32) < 0.005 AND ABS([Descuento] - @P33) < 0.00005
GO

-- 123. TdmZarvek.fdqDetalle: delete of Pedidos_Detalle
DELETE FROM Pedidos_Detalle WHERE [id_pedidodetalle] = @P1 AND [id_produccion] = @P2 AND [id_pedido] = @P3 AND [id_producto] = @P4 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P5 AS nvarchar(38)), '{', ''), '}', '')) AND ABS([Cantidad] - @P6) < 0.00005 AND LEFT([Descripcion], 255) = @P7 AND CAST([Especificaciones] AS nvarchar(max)) = @P8 AND ABS([Precio_Unitario] - @P9) < 0.00005 AND ABS([Importe] - @P10) < 0.00005 AND ABS([IVA] - @P11) < 0.00005 AND LEFT([Notas], 512) = @P12 AND [id_pedidoelemento] = @P13 AND LEFT([Tipo_Comercializacion], 20) = @P14 AND LEFT([Moneda], 20) = @P15 AND ABS([Porcentaje_Descuento] - @P16) < 0.005 AND ABS([Descuento] - @P17) < 0.00005
GO

-- 124. TdmZarvek.fdqDetalle: insert of Pedidos_Detalle
SET NOCOUNT ON; INSERT INTO Pedidos_Detalle ([id_produccion], [id_pedido], [id_producto], [UID], [Cantidad], [Descripcion], [Especificaciones], [Precio_Unitario], [Importe], [IVA], [Notas], [id_pedidoelemento], [Tipo_Comercializacion], [Moneda], [Porcentaje_Descuento], [Descuento]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15, @P16); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 125. TdmZarvek.fdqElementos: update of Pedidos_Elementos
UPDATE Pedidos_Elementos SET [id_pedido] = @P1, [id_producto] = @P2, [UID] = @P3, [Descripcion] = @P4 WHERE [id_pedidoelemento] = @P5 AND [id_pedido] = @P6 AND [id_producto] = @P7 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P8 AS nvarchar(38)), '{', ''), '}', '')) AND LEFT([Descripcion], 255) = @P9
GO

-- 126. TdmZarvek.fdqElementos: delete of Pedidos_Elementos
DELETE FROM Pedidos_Elementos WHERE [id_pedidoelemento] = @P1 AND [id_pedido] = @P2 AND [id_producto] = @P3 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P4 AS nvarchar(38)), '{', ''), '}', '')) AND LEFT([Descripcion], 255) = @P5
GO

-- 127. TdmZarvek.fdqElementos: insert of Pedidos_Elementos
SET NOCOUNT ON; INSERT INTO Pedidos_Elementos ([id_pedido], [id_producto], [UID], [Descripcion]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 128. TdmZarvek.fdqEntregas: update of Pedidos_Embarques
UPDATE Pedidos_Embarques SET [id_pedido] = @P1, [Folio] = @P2, [Fecha] = @P3, [Transporte] = @P4, [Placas] = @P5, [Conductor] = @P6, [Observaciones] = @P7, [Destinatario] = @P8, [Factura] = @P9, [Tipo] = @P10, [Fecha_Autorizacion] = @P11, [Status] = @P12, [id_cliente] = @P13, [Notas] = @P14 WHERE [id_pedido_embarque] = @P15 AND [id_pedido] = @P16 AND [Folio] = @P17 AND CAST([Fecha] AS datetime2(3)) = CAST(@P18 AS datetime2(3)) AND LEFT([Transporte], 50) = @P19 AND LEFT([Placas], 10) = @P20 AND LEFT([Conductor], 100) = @P21 AND CAST([Observaciones] AS nvarchar(max)) = @P22 AND CAST([Destinatario] AS nvarchar(max)) = @P23 AND LEFT([Factura], 20) = @P24 AND LEFT([Tipo], 20) = @P25 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P26 AS datetime2(3)) AND [Status] = @P27 AND [id_cliente] = @P28 AND LEFT([Notas], 255) = @P29
GO

-- 129. TdmZarvek.fdqEntregas: delete of Pedidos_Embarques
DELETE FROM Pedidos_Embarques WHERE [id_pedido_embarque] = @P1 AND [id_pedido] = @P2 AND [Folio] = @P3 AND CAST([Fecha] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND LEFT([Transporte], 50) = @P5 AND LEFT([Placas], 10) = @P6 AND LEFT([Conductor], 100) = @P7 AND CAST([Observaciones] AS nvarchar(max)) = @P8 AND CAST([Destinatario] AS nvarchar(max)) = @P9 AND LEFT([Factura], 20) = @P10 AND LEFT([Tipo], 20) = @P11 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P12 AS datetime2(3)) AND [Status] = @P13 AND [id_cliente] = @P14 AND LEFT([Notas], 255) = @P15
GO

-- 130. TdmZarvek.fdqEntregas: insert of Pedidos_Embarques
SET NOCOUNT ON; INSERT INTO Pedidos_Embarques ([id_pedido], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [Tipo], [Fecha_Autorizacion], [Status], [id_cliente], [Notas]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 131. TdmZarvek.fdqEntregasDetalle: update of Pedidos_EmbarquesDetalle
UPDATE Pedidos_EmbarquesDetalle SET [id_pedido_embarque] = @P1, [id_pedido] = @P2, [Partida] = @P3, [Cantidad] = @P4, [Descripcion] = @P5 WHERE [id_pedido_embarquedetalle] = @P6 AND [id_pedido_embarque] = @P7 AND [id_pedido] = @P8 AND [Partida] = @P9 AND [Cantidad] = @P10 AND CAST([Descripcion] AS nvarchar(max)) = @P11
GO

-- 132. TdmZarvek.fdqEntregasDetalle: delete of Pedidos_EmbarquesDetalle
DELETE FROM Pedidos_EmbarquesDetalle WHERE [id_pedido_embarquedetalle] = @P1 AND [id_pedido_embarque] = @P2 AND [id_pedido] = @P3 AND [Partida] = @P4 AND [Cantidad] = @P5 AND CAST([Descripcion] AS nvarchar(max)) = @P6
GO

-- 133. TdmZarvek.fdqEntregasDetalle: insert of Pedidos_EmbarquesDetalle
SET NOCOUNT ON; INSERT INTO Pedidos_EmbarquesDetalle ([id_pedido_embarque], [id_pedido], [Partida], [Cantidad], [Descripcion]) VALUES (@P1, @P2, @P3, @P4, @P5); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 134. TdmZarvek.fdqPedidoDetalle: insert of Pedidos_Detalle
INSERT INTO Pedidos_Detalle DEFAULT VALUES
GO

-- 135. TdmZarvek.fdqPedidos: update of Pedidos
UPDATE Pedidos SET [id_usuario] = @P1, [id_usuariovendedor] = @P2, [id_cliente] = @P3, [UID] = @P4, [Status] = @P5, [Fecha] = @P6, [Folio] = @P7, [Razon_Social] = @P8, [RFC] = @P9, [Calle] = @P10, [Exterior] = @P11, [Interior] = @P12, [Colonia] = @P13, [Municipio] = @P14, [Estado] = @P15, [Pais] = @P16, [CP] = @P17, [Telefonos] = @P18, [Contacto] = @P19, [Celular] = @P20, [Mail] = @P21, [Subtotal] = @P22, [IVA] = @P23, [Total] = @P24, [Saldo] = @P25, [Observaciones] = @P26, [Inicio] = @P27, [Fin] = @P28, [Tiempo_Entrega] = @P29, [Garantia] = @P30, [Por_Cuenta_Comprador] = @P31, [Forma_Pago] = @P32, [Vigencia] = @P33, [Fecha_Entrega] = @P34, [Moneda] = @P35, [id_tipocancelacion] = @P36, [Porcentaje_Comision] = @P37, [Comision] = @P38, [Pagado] = @P39, [DESCUENTO] = @P40, [Numero_Salida] = @P41, [Fecha_Salida] = @P42, [id_paqueteria] = @P43, [Paqueteria_Modo] = @P44, [Paqueteria_Pago] = @P45, [Tipo] = @P46, [Condiciones_Pago] = @P47, [Credito_Plazo_Dias] = @P48, [Fecha_Promesa_Pago] = @P49, [Costo_Paqueteria] = @P50, [Cobranza] = @P51, [Porcentaje_IVA] = @P52, [Modo_Entrega] = @P53, [Fecha_Promesa_Pago_2] = @P54, [Fecha_Promesa_Pago_3] = @P55, [Fecha_Promesa_Pago_4] = @P56, [Fecha_Promesa_Pago_5] = @P57, [Total_Pagos] = @P58, [Sufijo] = @P59, [Promesa_Pago_2] = @P60, [Promesa_Pago_3] = @P61, [Promesa_Pago_4] = @P62, [Promesa_Pago_5] = @P63, [Fecha_Autorizacion] = @P64, [Facturas] = @P65, [Fecha_Cerrar] = @P66, [Incidencias] = @P67, [Numero_Incidencias] = @P68, [Resoluciones] = @P69 WHERE [id_pedido] = @P70 AND [id_usuario] = @P71 AND [id_usuariovendedor] = @P72 AND [id_cliente] = @P73 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P74 AS nvarchar(38)), '{', ''), '}', '')) AND [Status] = @P75 AND CAST([Fecha] AS datetime2(3)) = CAST(@P76 AS datetime2(3)) AND [Folio] = @P77 AND LEFT([Razon_Social], 100) = @P78 AND LEFT([RFC], 16) = @P79 AND LEFT([Calle], 100) = @P80 AND LEFT([Exterior], 10) = @P81 AND LEFT([Interior], 10) = @P82 AND LEFT([Colonia], 50) = @P83 AND LEFT([Municipio], 50) = @P84 AND LEFT([Estado], 50) = @P85 AND LEFT([Pais], 50) = @P86 AND LEFT([CP], 6) = @P87 AND LEFT([Telefonos], 50) = @P88 AND LEFT([Contacto], 100) = @P89 AND LEFT([Celular], 20) = @P90 AND LEFT([Mail], 100) = @P91 AND ABS([Subtotal] - @P92) < 0.00005 AND ABS([IVA] - @P93) < 0.00005 AND ABS([Total] - @P94) < 0.00005 AND ABS([Saldo] - @P95) < 0.00005 AND CAST([Observaciones] AS nvarchar(max)) = @P96 AND CAST([Inicio] AS nvarchar(max)) = @P97 AND CAST([Fin] AS nvarchar(max)) = @P98 AND LEFT([Tiempo_Entrega], 512) = @P99 AND CAST([Garantia] AS nvarchar(max)) = @P100 AND CAST([Por_Cuenta_Comprador] AS nvarchar(max)) = @P101 AND LEFT([Forma_Pago], 255) = @P102 AND [Es_Comercializacion] = @P103 AND LEFT([Vigencia], 50) = @P104 AND CAST([Fecha_Entrega] AS datetime2(3)) = CAST(@P105 AS datetime2(3)) AND LEFT([Moneda], 20) = @P106 AND [id_tipocancelacion] = @P107 AND ABS([Porcentaje_Comision] - @P108) < 0.005 AND ABS([Comision] - @P109) < 0.00005 AND [Comision_Pagada] = @P110 AND ABS([Pagado] - @P111) < 0.00005 AND ABS([DESCUENTO] - @P112) < 0.00005 AND LEFT([Numero_Salida], 20) = @P113 AND CAST([Fecha_Salida] AS datetime2(3)) = CAST(@P114 AS datetime2(3)) AND [id_paqueteria] = @P115 AND LEFT([Paqueteria_Modo], 50) = @P116 AND LEFT([Paqueteria_Pago], 50) = @P117 AND [Tipo] = @P118 AND [SOLICITAR_FACTURA_PAQUETERIA] = @P119 AND LEFT([Condiciones_Pago], 20) = @P120 AND [Credito_Plazo_Dias] = @P121 AND CAST([Fecha_Promesa_Pago] AS datetime2(3)) = CAST(@P122 AS datetime2(3)) AND [Anticipo] = @P123 AND ABS([Costo_Paqueteria] - @P124) < 0.00005 AND LEFT([Cobranza], 50) = @P125 AND ABS([Porcentaje_IVA] - @P126) < 0.005 AND LEFT([Modo_Entrega], 50) = @P127 AND CAST([Fecha_Promesa_Pago_2] AS datetime2(3)) = CAST(@P128 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_3] AS datetime2(3)) = CAST(@P129 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_4] AS datetime2(3)) = CAST(@P130 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_5] AS datetime2(3)) = CAST(@P131 AS datetime2(3)) AND [Total_Pagos] = @P132 AND LEFT([Sufijo], 2) = @P133 AND [Pago_1] = @P134 AND [Pago_2] = @P135 AND [Pago_3] = @P136 AND [Pago_4] = @P137 AND [Pago_5] = @P138 AND ABS([Promesa_Pago_2] - @P139) < 0.00005 AND ABS([Promesa_Pago_3] - @P140) < 0.00005 AND ABS([Promesa_Pago_4] - @P141) < 0.00005 AND ABS([Promesa_Pago_5] - @P142) < 0.00005 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P143 AS datetime2(3)) AND LEFT([Facturas], 256) = @P144 AND CAST([Fecha_Cerrar] AS datetime2(3)) = CAST(@P145 AS datetime2(3)) AND CAST([Incidencias] AS nvarchar(max)) = @P146 AND [Numero_Incidencias] = @P147 AND CAST([Resoluciones] AS nvarchar(max)) = @P148
GO

-- 136. TdmZarvek.fdqPedidos: delete of Pedidos
DELETE FROM Pedidos WHERE [id_pedido] = @P1 AND [id_usuario] = @P2 AND [id_usuariovendedor] = @P3 AND [id_cliente] = @P4 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P5 AS nvarchar(38)), '{', ''), '}', '')) AND [Status] = @P6 AND CAST([Fecha] AS datetime2(3)) = CAST(@P7 AS datetime2(3)) AND [Folio] = @P8 AND LEFT([Razon_Social], 100) = @P9 AND LEFT([RFC], 16) = @P10 AND LEFT([Calle], 100) = @P11 AND LEFT([Exterior], 10) = @P12 AND LEFT([Interior], 10) = @P13 AND LEFT([Colonia], 50) = @P14 AND LEFT([Municipio], 50) = @P15 AND LEFT([Estado], 50) = @P16 AND LEFT([Pais], 50) = @P17 AND LEFT([CP], 6) = @P18 AND LEFT([Telefonos], 50) = @P19 AND LEFT([Contacto], 100) = @P20 AND LEFT([Celular], 20) = @P21 AND LEFT([Mail], 100) = @P22 AND ABS([Subtotal] - @P23) < 0.00005 AND ABS([IVA] - @P24) < 0.00005 AND ABS([Total] - @P25) < 0.00005 AND ABS([Saldo] - @P26) < 0.00005 AND CAST([Observaciones] AS nvarchar(max)) = @P27 AND CAST([Inicio] AS nvarchar(max)) = @P28 AND CAST([Fin] AS nvarchar(max)) = @P29 AND LEFT([Tiempo_Entrega], 512) = @P30 AND CAST([Garantia] AS nvarchar(max)) = @P31 AND CAST([Por_Cuenta_Comprador] AS nvarchar(max)) = @P32 AND LEFT([Forma_Pago], 255) = @P33 AND [Es_Comercializacion] = @P34 AND LEFT([Vigencia], 50) = @P35 AND CAST([Fecha_Entrega] AS datetime2(3)) = CAST(@P36 AS datetime2(3)) AND LEFT([Moneda], 20) = @P37 AND [id_tipocancelacion] = @P38 AND ABS([Porcentaje_Comision] - @P39) < 0.005 AND ABS([Comision] - @P40) < 0.00005 AND [Comision_Pagada] = @P41 AND ABS([Pagado] - @P42) < 0.00005 AND ABS([DESCUENTO] - @P43) < 0.00005 AND LEFT([Numero_Salida], 20) = @P44 AND CAST([Fecha_Salida] AS datetime2(3)) = CAST(@P45 AS datetime2(3)) AND [id_paqueteria] = @P46 AND LEFT([Paqueteria_Modo], 50) = @P47 AND LEFT([Paqueteria_Pago], 50) = @P48 AND [Tipo] = @P49 AND [SOLICITAR_FACTURA_PAQUETERIA] = @P50 AND LEFT([Condiciones_Pago], 20) = @P51 AND [Credito_Plazo_Dias] = @P52 AND CAST([Fecha_Promesa_Pago] AS datetime2(3)) = CAST(@P53 AS datetime2(3)) AND [Anticipo] = @P54 AND ABS([Costo_Paqueteria] - @P55) < 0.00005 AND LEFT([Cobranza], 50) = @P56 AND ABS([Porcentaje_IVA] - @P57) < 0.005 AND LEFT([Modo_Entrega], 50) = @P58 AND CAST([Fecha_Promesa_Pago_2] AS datetime2(3)) = CAST(@P59 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_3] AS datetime2(3)) = CAST(@P60 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_4] AS datetime2(3)) = CAST(@P61 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_5] AS datetime2(3)) = CAST(@P62 AS datetime2(3)) AND [Total_Pagos] = @P63 AND LEFT([Sufijo], 2) = @P64 AND [Pago_1] = @P65 AND [Pago_2] = @P66 AND [Pago_3] = @P67 AND [Pago_4] = @P68 AND [Pago_5] = @P69 AND ABS([Promesa_Pago_2] - @P70) < 0.00005 AND ABS([Promesa_Pago_3] - @P71) < 0.00005 AND ABS([Promesa_Pago_4] - @P72) < 0.00005 AND ABS([Promesa_Pago_5] - @P73) < 0.00005 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P74 AS datetime2(3)) AND LEFT([Facturas], 256) = @P75 AND CAST([Fecha_Cerrar] AS datetime2(3)) = CAST(@P76 AS datetime2(3)) AND CAST([Incidencias] AS nvarchar(max)) = @P77 AND [Numero_Incidencias] = @P78 AND CAST([Resoluciones] AS nvarchar(max)) = @P79
GO

-- 137. TdmZarvek.fdqPedidos: insert of Pedidos
SET NOCOUNT ON; INSERT INTO Pedidos ([id_usuario], [id_usuariovendedor], [id_cliente], [UID], [Status], [Fecha], [Folio], [Razon_Social], [RFC], [Calle], [Exterior], [Interior], [Colonia], [Municipio], [Estado], [Pais], [CP], [Telefonos], [Contacto], [Celular], [Mail], [Subtotal], [IVA], [Total], [Saldo], [Observaciones], [Inicio], [Fin], [Tiempo_Entrega], [Garantia], [Por_Cuenta_Comprador], [Forma_Pago], [Es_Comercializacion], [Vigencia], [Fecha_Entrega], [Moneda], [id_tipocancelacion], [Porcentaje_Comision], [Comision], [Comision_Pagada], [Pagado], [DESCUENTO], [Numero_Salida], [Fecha_Salida], [id_paqueteria], [Paqueteria_Modo], [Paqueteria_Pago], [Tipo], [SOLICITAR_FACTURA_PAQUETERIA], [Condiciones_Pago], [Credito_Plazo_Dias], [Fecha_Promesa_Pago], [Anticipo], [Costo_Paqueteria], [Cobranza], [Porcentaje_IVA], [Modo_Entrega], [Fecha_Promesa_Pago_2], [Fecha_Promesa_Pago_3], [Fecha_Promesa_Pago_4], [Fecha_Promesa_Pago_5], [Total_Pagos], [Sufijo], [Pago_1], [Pago_2], [Pago_3], [Pago_4], [Pago_5], [Promesa_Pago_2], [Promesa_Pago_3], [Promesa_Pago_4], [Promesa_Pago_5], [Fecha_Autorizacion], [Facturas], [Fecha_Cerrar], [Incidencias], [Numero_Incidencias], [Resoluciones]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15, @P16, @P17, @P18, @P19, @P20, @P21, @P22, @P23, @P24, @P25, @P26, @P27, @P28, @P29, @P30, @P31, @P32, @P33, @P34, @P35, @P36, @P37, @P38, @P39, @P40, @P41, @P42, @P43, @P44, @P45, @P46, @P47, @P48, @P49, @P50, @P51, @P52, @P53, @P54, @P55, @P56, @P57, @P58, @P59, @P60, @P61, @P62, @P63, @P64, @P65, @P66, @P67, @P68, @P69, @P70, @P71, @P72, @P73, @P74, @P75, @P76, @P77, @P78); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 138. TdmZarvek.fdqSalidasInternas: update of Salidas_Internas
UPDATE Salidas_Internas SET [UID] = @P1, [Folio] = @P2, [Fecha] = @P3, [Fecha_Retorno] = @P4, [Transporte] = @P5, [Placas] = @P6, [Conductor] = @P7, [Observaciones] = @P8, [Destinatario] = @P9, [Factura] = @P10, [Tipo] = @P11, [Status] = @P12, [Fecha_Autorizacion] = @P13, [Notas] = @P14 WHERE [id_salidainterna] = @P15 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P16 AS nvarchar(38)), '{', ''), '}', '')) AND [Folio] = @P17 AND CAST([Fecha] AS datetime2(3)) = CAST(@P18 AS datetime2(3)) AND CAST([Fecha_Retorno] AS datetime2(3)) = CAST(@P19 AS datetime2(3)) AND LEFT([Transporte], 50) = @P20 AND LEFT([Placas], 10) = @P21 AND LEFT([Conductor], 100) = @P22 AND CAST([Observaciones] AS nvarchar(max)) = @P23 AND CAST([Destinatario] AS nvarchar(max)) = @P24 AND LEFT([Factura], 20) = @P25 AND LEFT([Tipo], 20) = @P26 AND [Status] = @P27 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P28 AS datetime2(3)) AND LEFT([Notas], 255) = @P29 AND [Es_Entrada] = @P30
GO

-- 139. TdmZarvek.fdqSalidasInternas: delete of Salidas_Internas
DELETE FROM Salidas_Internas WHERE [id_salidainterna] = @P1 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P2 AS nvarchar(38)), '{', ''), '}', '')) AND [Folio] = @P3 AND CAST([Fecha] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND CAST([Fecha_Retorno] AS datetime2(3)) = CAST(@P5 AS datetime2(3)) AND LEFT([Transporte], 50) = @P6 AND LEFT([Placas], 10) = @P7 AND LEFT([Conductor], 100) = @P8 AND CAST([Observaciones] AS nvarchar(max)) = @P9 AND CAST([Destinatario] AS nvarchar(max)) = @P10 AND LEFT([Factura], 20) = @P11 AND LEFT([Tipo], 20) = @P12 AND [Status] = @P13 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P14 AS datetime2(3)) AND LEFT([Notas], 255) = @P15 AND [Es_Entrada] = @P16
GO

-- 140. TdmZarvek.fdqSalidasInternas: insert of Salidas_Internas
SET NOCOUNT ON; INSERT INTO Salidas_Internas ([UID], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [Tipo], [Status], [Fecha_Autorizacion], [Notas], [Es_Entrada]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 141. TdmZarvek.fdqSalidasInternasDetalle: update of Salidas_InternasDetalle
UPDATE Salidas_InternasDetalle SET [id_salidainterna] = @P1, [UID] = @P2, [Partida] = @P3, [Cantidad] = @P4, [Descripcion] = @P5 WHERE [id_salidainternadetalle] = @P6 AND [id_salidainterna] = @P7 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P8 AS nvarchar(38)), '{', ''), '}', '')) AND [Partida] = @P9 AND [Cantidad] = @P10 AND CAST([Descripcion] AS nvarchar(max)) = @P11
GO

-- 142. TdmZarvek.fdqSalidasInternasDetalle: delete of Salidas_InternasDetalle
DELETE FROM Salidas_InternasDetalle WHERE [id_salidainternadetalle] = @P1 AND [id_salidainterna] = @P2 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P3 AS nvarchar(38)), '{', ''), '}', '')) AND [Partida] = @P4 AND [Cantidad] = @P5 AND CAST([Descripcion] AS nvarchar(max)) = @P6
GO

-- 143. TdmZarvek.fdqSalidasInternasDetalle: insert of Salidas_InternasDetalle
SET NOCOUNT ON; INSERT INTO Salidas_InternasDetalle ([id_salidainterna], [UID], [Partida], [Cantidad], [Descripcion]) VALUES (@P1, @P2, @P3, @P4, @P5); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 144. TdmZarvek.fdqSubpartidas: update of Pedidos_Subpartidas
UPDATE Pedidos_Subpartidas SET [id_pedidodetalle] = @P1, [UID] = @P2, [Descripcion] = @P3 WHERE [id_PedidoSubpartida] = @P4 AND [id_pedidodetalle] = @P5 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P6 AS nvarchar(38)), '{', ''), '}', '')) AND CAST([Descripcion] AS nvarchar(max)) = @P7
GO

-- 145. TdmZarvek.fdqSubpartidas: delete of Pedidos_Subpartidas
DELETE FROM Pedidos_Subpartidas WHERE [id_PedidoSubpartida] = @P1 AND [id_pedidodetalle] = @P2 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P3 AS nvarchar(38)), '{', ''), '}', '')) AND CAST([Descripcion] AS nvarchar(max)) = @P4
GO

-- 146. TdmZarvek.fdqSubpartidas: insert of Pedidos_Subpartidas
SET NOCOUNT ON; INSERT INTO Pedidos_Subpartidas ([id_pedidodetalle], [UID], [Descripcion]) VALUES (@P1, @P2, @P3); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 147. TdmUsuariosPermisos.fdqListaUsuarios: open
select u.id_usuario, u.Nombre, u.Usuario, u.Administrador from Usuarios u with (nolock) order by Nombre
GO

-- 148. TdmUsuariosPermisos.fdqPermisosCategorias: open
select c.id_usuariocategoria, c.Categoria,
( select count(*) from Usuarios_Permisos p with (nolock) where p.Categoria = c.Categoria and id_usuario = @P1) as Total
from Usuarios_Categorias c with (nolock)
order by c.Categoria
GO

-- 149. TdmUsuariosPermisos.fdqPermisos: open
select * from Usuarios_Permisos where id_usuario = @P1 and Categoria = @P2
GO

-- 150. TdmUsuariosPermisos.fdqListaPermisos: open
select * from Usuarios_TiposPermisos with (nolock) where ( (Categoria is null) or (Categoria = '') ) or (Categoria = @P1) order by Categoria
GO

-- 151. TdmUsuariosPermisos.fdqDuplicar: open
select * from Usuarios_Permisos where id_usuario = @P1
GO

-- 152. TdmUsuariosPermisos.fdqPerfil: open
select id_usuario, Nombre, Iniciales, Usuario, EMail, Celular from Usuarios where id_usuario = @P1
GO

-- 153. TdmUsuariosPermisos.fdqUsuarioEnUso: open
select count(*) as Total from Usuarios with (nolock) where Usuario = @P1 and id_usuario <> @P2
GO

-- 154. TdmUsuariosPermisos.fdqPermisos: update of Usuarios_Permisos
UPDATE Usuarios_Permisos SET [id_usuario] = @P1, [Categoria] = @P2, [Opcion] = @P3 WHERE [id_usuariopermiso] = @P4 AND [id_usuario] = @P5 AND LEFT([Categoria], 50) = @P6 AND LEFT([Opcion], 50) = @P7 AND [Permiso] = @P8
GO

-- 155. TdmUsuariosPermisos.fdqPermisos: delete of Usuarios_Permisos
DELETE FROM Usuarios_Permisos WHERE [id_usuariopermiso] = @P1 AND [id_usuario] = @P2 AND LEFT([Categoria], 50) = @P3 AND LEFT([Opcion], 50) = @P4 AND [Permiso] = @P5
GO

-- 156. TdmUsuariosPermisos.fdqPermisos: insert of Usuarios_Permisos
SET NOCOUNT ON; INSERT INTO Usuarios_Permisos ([id_usuario], [Categoria], [Opcion], [Permiso]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- Changes the datasets refuse, so never sent:
--   TdmZarvek.fdqComisiones: no delete (fdqComisiones no admite eliminar registros)
--   TdmZarvek.fdqComisiones: no insert (fdqComisiones no admite registros nuevos)
--   TdmZarvek.fdqPaqueteria: no update (fdqPaqueteria no admite modificaciones)
--   TdmZarvek.fdqPaqueteria: no delete (fdqPaqueteria no admite eliminar registros)
--   TdmZarvek.fdqPaqueteria: no insert (fdqPaqueteria no admite registros nuevos)
--   TdmZarvek.fdqPedidoDetalle: no delete (fdqPedidoDetalle no tiene campo clave para eliminar)
