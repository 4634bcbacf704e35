/*
 * Declares the module's C entry points, each taking a window handle and a user id and returning a
 * bool. Most also take an order or record id, as a 32-bit value, a 64-bit value or a pointer to a
 * 64-bit value.
 */
#pragma once
// The exported functions of libZarvek.so. Each is defined in one of the sales/exports/uZarvek*.cpp files,
// which are compiled into the module itself, and listed with its ordinal in ZarvekExportTable (uZarvek.cpp).
#include "sales/exports/ZarvekExports.h"

// extern "C" keeps the exported names unmangled, so they can be looked up by plain name; ZV_API
// comes from ZarvekExports.h.
#define ZV_EXPORT extern "C" ZV_API

// The id is passed by pointer here and in SeleccionarPedido, SeleccionarPedidoAutorizados and
// EditarCalendarioServicios, not by value.
ZV_EXPORT bool EditarPedido(ZvVentana ventana, int32_t usuario, int64_t* id);
ZV_EXPORT bool AutorizarPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool EntregarPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool CerrarPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool CancelarPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool CobranzaPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool PromesaPago(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool PaqueteriaPedido(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool SeleccionarPedido(ZvVentana ventana, int32_t usuario, int64_t* id);
ZV_EXPORT bool SeleccionarPedidoAutorizados(ZvVentana ventana, int32_t usuario, int64_t* id);
// SalidasPedido and the two calendar approvals take a 64-bit id by value, while the other
// id-taking calls take a 32-bit one.
ZV_EXPORT bool SalidasPedido(ZvVentana ventana, int32_t usuario, int64_t id);
// Comisiones, SalidasInternas, EntradasInternas and CrearOrdenesProduccion take no id at all.
ZV_EXPORT bool Comisiones(ZvVentana ventana, int32_t usuario);
ZV_EXPORT bool VerPedidoProduccion(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool EditarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t* id);
ZV_EXPORT bool AprobarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t id);
ZV_EXPORT bool DenegarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t id);
ZV_EXPORT bool SalidasInternas(ZvVentana ventana, int32_t usuario);
ZV_EXPORT bool EntradasInternas(ZvVentana ventana, int32_t usuario);
ZV_EXPORT bool EditarPedidoIncidencias(ZvVentana ventana, int32_t usuario, int32_t id);
ZV_EXPORT bool CrearOrdenesProduccion(ZvVentana ventana, int32_t usuario);
