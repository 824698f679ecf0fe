// Face names to installed fonts, on the IPA fonts the engine depends on.
#include "platform/FontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

struct FaceCase {
    const char* name;
    const char* expectedFamily;
};

// The full-width and the ASCII spelling of a Windows face lead to the same family, and the P of ＭＳ
// Ｐ明朝 or MS PGothic carries over to the matching IPA family.
TEST(FontCatalog, WindowsFacesMapToAJapaneseFaceOfTheSameKind) {
    const FaceCase cases[] = {
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS Mincho", "IPAMincho"},
        {"MS PGothic", "IPAPGothic"},
        {"ＨＧ丸ゴシックM-PRO", "IPAGothic"},
        // A name of no known kind gets the kind of the engine's default face.
        {"No Such Face 42", "IPAMincho"},
        {"", "IPAMincho"},
    };
    for (const FaceCase& c : cases) {
        std::optional<FontChoice> choice = chooseFont(c.name, false);
        // An ASSERT, because the lines after it dereference the optional.
        ASSERT_TRUE(choice) << c.name;
        EXPECT_EQ(choice->family, c.expectedFamily) << "for face " << c.name;
        EXPECT_TRUE(choice->japanese) << c.name;
    }
}

// Letter case, full-width Latin letters, an inner space and the Japanese family name make no
// difference: "ipa ゴシック" differs from "IPAゴシック" in case and space, yet both give IPAGothic.
TEST(FontCatalog, InstalledFamiliesAreUsedAsTheyStandUnderAnySpelling) {
    const FaceCase cases[] = {
        {"IPAGothic", "IPAGothic"},
        {"IPAゴシック", "IPAGothic"},
        {"ipa ゴシック", "IPAGothic"},
        {"ＩＰＡ明朝", "IPAMincho"},
        {"IPA P明朝", "IPAPMincho"},
    };
    for (const FaceCase& c : cases) {
        std::optional<FontChoice> choice = chooseFont(c.name, false);
        ASSERT_TRUE(choice) << c.name;
        EXPECT_EQ(choice->family, c.expectedFamily) << "for face " << c.name;
    }
}

TEST(FontCatalog, BoldOfAFaceWithoutABoldVariantIsSynthesised) {
    std::optional<FontChoice> regular = chooseFont("ＭＳ 明朝", false);
    std::optional<FontChoice> bold = chooseFont("ＭＳ 明朝", true);
    ASSERT_TRUE(regular && bold);
    // The bold request gets the regular file with boldFace false, which tells the drawing side
    // that the file has no bold outlines and the weight must be added there.
    EXPECT_EQ(bold->file, regular->file);
    EXPECT_FALSE(bold->boldFace);
}

// Sans counts as Gothic and Serif as Mincho. A name without a hint falls to Mincho, which is why
// an unknown or empty face gets IPAMincho above.
TEST(FontCatalog, KindsOfFaceNames) {
    EXPECT_EQ(faceKindOf("ＭＳ 明朝"), FaceKind::Mincho);
    EXPECT_EQ(faceKindOf("ＭＳ Ｐゴシック"), FaceKind::Gothic);
    EXPECT_EQ(faceKindOf("Noto Sans CJK JP"), FaceKind::Gothic);
    EXPECT_EQ(faceKindOf("Noto Serif CJK JP"), FaceKind::Mincho);
    EXPECT_EQ(faceKindOf("Unknown"), FaceKind::Mincho);
}

TEST(FontCatalog, FamilyListGivesJapaneseNamesOnceEachInOrder) {
    std::vector<std::string> families = listFontFamilies();
    auto has = [&](const char* name) { return std::find(families.begin(), families.end(), name) != families.end(); };
    EXPECT_TRUE(has("IPA明朝"));
    EXPECT_TRUE(has("IPAゴシック"));
    EXPECT_TRUE(has("IPA P明朝"));
    // The same face is not listed again under its Latin name, although two files hold it.
    EXPECT_FALSE(has("IPAMincho"));
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // adjacent_find sees only equal neighbours, so it rules out duplicates only together with the
    // sort check before it.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

}  // namespace
}  // namespace orv
