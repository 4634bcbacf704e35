/*
 * Tests TKavroFormEdit. Its NuevoCambiado hook runs on every setNuevo, even when the value does
 * not change, and the flag is already updated by the time the hook runs. A plain form keeps the
 * flag and owns an empty validator. The registry root has no product part when the ERP unit is not
 * linked.
 */
#include "foundation/Kavro.Forms.h"

#include <gtest/gtest.h>

namespace {

class Contador : public TKavroFormEdit {
public:
    int veces = 0;
    std::vector<bool> vistos;

protected:
    // Calls the base hook first, then counts the call and records Nuevo() as the hook sees it.
    void NuevoCambiado() override
    {
        TKavroFormEdit::NuevoCambiado();
        ++veces;
        vistos.push_back(Nuevo());
    }
};

TEST(KavroFormEdit, HookRunsOnEveryAssignment)
{
    Contador f;
    EXPECT_FALSE(f.Nuevo());
    EXPECT_EQ(f.veces, 0);
    f.setNuevo(true);
    // The same value again still runs the hook, which is why three calls give three entries.
    f.setNuevo(true);
    f.setNuevo(false);
    EXPECT_EQ(f.veces, 3);
    EXPECT_EQ(f.vistos, (std::vector<bool>{true, true, false}));
}

TEST(KavroFormEdit, PlainFormStoresTheFlagAndOwnsAValidator)
{
    auto f = std::make_unique<TKavroFormEdit>();
    f->setNuevo(true);
    EXPECT_TRUE(f->Nuevo());
    ASSERT_NE(f->Validacion(), nullptr);
    EXPECT_EQ(f->Validacion()->Count(), 0);
    f.reset();
}

TEST(KavroFormEdit, RegistryRootBeforeTheProductIsAdded)
{
    // This program does not link the ERP unit, so nothing appended the product.
    EXPECT_EQ(RutaRegistroForms(), "\\software\\kvo\\Forms");
}

} // namespace
