// Int, Char, Float and Double primitives.
// Not built yet: every row reports that its primitive is not available.
#include "prims/internal.h"

namespace prims::detail {

namespace {

const PrimEntry TABLE[] = {
    {"primMinInt", 0, notAvailable},
    {"primMaxInt", 0, notAvailable},
    {"primPlusInt", 2, notAvailable},
    {"primMinusInt", 2, notAvailable},
    {"primMulInt", 2, notAvailable},
    {"primDivInt", 2, notAvailable},
    {"primQuotInt", 2, notAvailable},
    {"primModInt", 2, notAvailable},
    {"primRemInt", 2, notAvailable},
    {"primNegInt", 1, notAvailable},
    {"primEvenInt", 1, notAvailable},
    {"primQrmInt", 2, notAvailable},
    {"primIntToChar", 1, notAvailable},
    {"primCharToInt", 1, notAvailable},
    {"primEqInt", 2, notAvailable},
    {"primCmpInt", 2, notAvailable},
    {"primEqChar", 2, notAvailable},
    {"primCmpChar", 2, notAvailable},
    {"primPlusFloat", 2, notAvailable},
    {"primMinusFloat", 2, notAvailable},
    {"primMulFloat", 2, notAvailable},
    {"primDivFloat", 2, notAvailable},
    {"primNegFloat", 1, notAvailable},
    {"primPiFloat", 0, notAvailable},
    {"primSinFloat", 1, notAvailable},
    {"primCosFloat", 1, notAvailable},
    {"primTanFloat", 1, notAvailable},
    {"primAsinFloat", 1, notAvailable},
    {"primAcosFloat", 1, notAvailable},
    {"primAtanFloat", 1, notAvailable},
    {"primExpFloat", 1, notAvailable},
    {"primLogFloat", 1, notAvailable},
    {"primSqrtFloat", 1, notAvailable},
    {"primFloatToInt", 1, notAvailable},
    {"primFloatRadix", 0, notAvailable},
    {"primFloatDigits", 0, notAvailable},
    {"primFloatMinExp", 0, notAvailable},
    {"primFloatMaxExp", 0, notAvailable},
    {"primFloatDecode", 1, notAvailable},
    {"primFloatEncode", 2, notAvailable},
    {"primPlusDouble", 2, notAvailable},
    {"primMinusDouble", 2, notAvailable},
    {"primMulDouble", 2, notAvailable},
    {"primDivDouble", 2, notAvailable},
    {"primNegDouble", 1, notAvailable},
    {"primPiDouble", 0, notAvailable},
    {"primSinDouble", 1, notAvailable},
    {"primCosDouble", 1, notAvailable},
    {"primTanDouble", 1, notAvailable},
    {"primAsinDouble", 1, notAvailable},
    {"primAcosDouble", 1, notAvailable},
    {"primAtanDouble", 1, notAvailable},
    {"primExpDouble", 1, notAvailable},
    {"primLogDouble", 1, notAvailable},
    {"primSqrtDouble", 1, notAvailable},
    {"primDoubleToInt", 1, notAvailable},
    {"primDoubleRadix", 0, notAvailable},
    {"primDoubleDigits", 0, notAvailable},
    {"primDoubleMinExp", 0, notAvailable},
    {"primDoubleMaxExp", 0, notAvailable},
    {"primDoubleDecode", 1, notAvailable},
    {"primDoubleEncode", 2, notAvailable},
    {"primIntToFloat", 1, notAvailable},
    {"primIntToDouble", 1, notAvailable},
    {"primDoubleToFloat", 1, notAvailable},
    {"primEqFloat", 2, notAvailable},
    {"primCmpFloat", 2, notAvailable},
    {"primEqDouble", 2, notAvailable},
    {"primCmpDouble", 2, notAvailable},
    {nullptr, 0, nullptr},
};

PrimModule module_ = {nullptr, TABLE, nullptr};

}  // namespace

PrimModule& numericModule() { return module_; }

}  // namespace prims::detail
