// The find panel's filter: every word somewhere in a visible column, and kept texts that follow
// the source when it changes.
#include "platform/ui/FindFilter.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include <set>

namespace zv::test {
namespace {

// Code, name, note; the note column is hidden unless a test shows it.
class FindFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& fila :
             {QStringList{"A-10", "Aceros del Norte", "urgente"}, QStringList{"B-20", "Ferretería Ávila", ""},
              QStringList{"C-30", "Pinturas Norteñas", "llamar"}}) {
            QList<QStandardItem*> items;
            for (const QString& t : fila)
                items << new QStandardItem(t);
            source.appendRow(items);
        }
        filter.setSourceModel(&source);
    }
    QStringList shown() const
    {
        QStringList codes;
        for (int r = 0; r < filter.rowCount(); ++r)
            codes << filter.index(r, 0).data().toString();
        return codes;
    }

    QStandardItemModel source;
    std::set<int> visible{0, 1};
    zv::ui::FindFilter filter{[this](int c) { return visible.count(c) > 0; }};
};

TEST_F(FindFilterTest, EveryWordInSomeVisibleColumnIgnoringCase)
{
    const struct {
        const char* find;
        QStringList rows;
    } cases[] = {
        {"", {"A-10", "B-20", "C-30"}},
        {"norte", {"A-10", "C-30"}},
        {"NORTE a-1", {"A-10"}},       // words in different columns
        {"  norte   pint ", {"C-30"}}, // runs of spaces
        {"ÁVILA", {"B-20"}},           // letters beyond A to Z
        {"urgente", {}},               // only in the hidden column
        {"0aceros", {}},               // never across two columns
        {"norte xyz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        filter.setFind(QString::fromUtf8(c.find));
        EXPECT_EQ(shown(), c.rows);
    }
}

TEST_F(FindFilterTest, SearchesWhatTheSourceHoldsNow)
{
    filter.setFind("norte");
    ASSERT_EQ(shown(), QStringList({"A-10", "C-30"}));

    source.item(1, 1)->setText("Norte Ferretero"); // an edited cell
    EXPECT_EQ(shown(), QStringList({"A-10", "B-20", "C-30"}));
    source.item(0, 1)->setText("Aceros del Sur");
    EXPECT_EQ(shown(), QStringList({"B-20", "C-30"}));

    source.insertRow(0, {new QStandardItem("D-40"), new QStandardItem("Norte Bajo"), new QStandardItem()});
    EXPECT_EQ(shown(), QStringList({"D-40", "B-20", "C-30"}));
    source.removeRow(1);
    filter.setFind("norte");
    EXPECT_EQ(shown(), QStringList({"D-40", "B-20", "C-30"}));

    // A column shown since the last search counts at the next one.
    visible.insert(2);
    filter.setFind("llamar");
    EXPECT_EQ(shown(), QStringList({"C-30"}));
}

} // namespace
} // namespace zv::test
