// The compact row storage: values across chunk and arena-block boundaries, repeated
// texts, very long texts and nulls all read back as written.

#include "Money.h"
#include "RowStore.h"

#include <firebird/Interface.h>

#include <gtest/gtest.h>

TEST(RowStore, ValuesReadBackAcrossChunksAndBlocks)
{
    FieldInfo text{QStringLiteral("ACIKLAMA"), {}, {}, FieldType::Text, SQL_VARYING, 0, 2000, 500, true, false};
    FieldInfo memo{QStringLiteral("NOTLAR"), {}, {}, FieldType::Memo, SQL_BLOB, 0, 8, 0, true, false};
    FieldInfo amount{QStringLiteral("HARCAMA"), {}, {}, FieldType::Numeric, SQL_INT64, -2, 8, 0, true, false};
    RowStore store;
    store.reset({text, memo, amount});

    const int rows = 70000;   // several cell chunks, and distinct texts fill more than one arena block
    const QString huge(700000, u'ğ');   // 1.4 MB of UTF-8: larger than an arena block
    for (int i = 0; i < rows; ++i) {
        const int row = store.appendEmpty();
        ASSERT_EQ(row, i);
        if (i % 7 != 0)
            store.setValue(row, 0, i % 2 ? QStringLiteral("Açıklama satırı, kayıt numarası %1").arg(i) : QStringLiteral("TL"));
        if (i == 40000)
            store.setValue(row, 1, huge);
        store.setValue(row, 2, QVariant::fromValue(Money::fromScaled(i, 2)));
    }
    store.squeeze();
    for (int i = 0; i < rows; ++i) {
        if (i % 7 == 0)
            EXPECT_TRUE(store.isNull(i, 0)) << i;
        else
            EXPECT_EQ(store.value(i, 0).toString(), i % 2 ? QStringLiteral("Açıklama satırı, kayıt numarası %1").arg(i) : QStringLiteral("TL")) << i;
        EXPECT_EQ(store.value(i, 2).value<Money>(), Money::fromScaled(i, 2)) << i;
    }
    EXPECT_EQ(store.value(40000, 1).toString(), huge);
    EXPECT_TRUE(store.isNull(40001, 1));

    // A later value written into a row replaces what it held.
    store.setValue(3, 0, QStringLiteral("değişti"));
    store.setValue(40000, 1, QVariant());
    EXPECT_EQ(store.value(3, 0).toString(), QStringLiteral("değişti"));
    EXPECT_TRUE(store.isNull(40000, 1));
}
