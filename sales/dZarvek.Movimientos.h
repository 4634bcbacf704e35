/*
 * Declares TdmZarvekMovimientos, built on a TdmBase, with a virtual destructor.
 */
#pragma once

class TdmBase;

class TdmZarvekMovimientos {
public:
    explicit TdmZarvekMovimientos(TdmBase& base);
    virtual ~TdmZarvekMovimientos();
};
