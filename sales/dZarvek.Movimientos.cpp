/*
 * Defines TdmZarvekMovimientos's constructor, which ignores its base, and its default destructor.
 */
#include "sales/dZarvek.Movimientos.h"

TdmZarvekMovimientos::TdmZarvekMovimientos(TdmBase&) {}

TdmZarvekMovimientos::~TdmZarvekMovimientos() = default;
