// The procedure registry by its rules (every row complete, numbered by its place, its fields'
// roles consistent with its family, menu groups by name) and by the values files and
// pictures depend on; then the mutable table's defaults, preview centres and resets.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra {
namespace {

// The fixed procedure definitions are checked first as plain data, then the mutable procedureTable
// that setDefaultParameters fills from them. Definitions are numbered from 1, and 0 stands for "no
// such row" or, in a reset, "all rows"; definition i therefore sits at place i - 1 of
// procedureDefinitions() but in slot i of the table. Table tests reset the rows before they look
// at their contents, since the reset supplies the defaults and the preview centres. The helper
// textOf turns a null text into "(none)", because a std::string may not be built from a null
// pointer.
std::string textOf(const char *text) { return text ? text : "(none)"; }

TEST(ProcedureRegistry, RowsAreNumberedByTheirPlaceAndFoundByTheirMenuItem) {
  // An ASSERT, since the loop below indexes up to procedureCount and would run past a shorter
  // list.
  ASSERT_EQ(procedureDefinitions().size(), std::size_t(procedureCount));
  std::set<std::string> names, items;
  for (int index = 1; index <= procedureCount; ++index) {
    const procedureDefinition &d = procedureAt(index);
    EXPECT_EQ(d.index, index);
    // Comparing addresses shows that procedureAt hands out the element itself rather than a copy
    // of it.
    EXPECT_EQ(&procedureDefinitions()[std::size_t(index - 1)], &d);
    EXPECT_EQ(procedureIndexOf(d.menuItemName), index);
    // The set's insert reports false for a text it already holds, so a repeated name fails here,
    // and a repeated menu item just below.
    EXPECT_TRUE(names.insert(d.name).second) << d.name;
    EXPECT_TRUE(items.insert(d.menuItemName).second) << d.menuItemName;
  }
  // An unknown item gives 0, which isProcedureIndex rejects, so a failed lookup cannot be mistaken
  // for a row.
  EXPECT_EQ(procedureIndexOf("NoSuchItem1"), 0);
  EXPECT_EQ(procedureIndexOf(startProcedureItem), procedureIndexOf("Hopalong1"));
  EXPECT_TRUE(isProcedureIndex(1));
  EXPECT_TRUE(isProcedureIndex(procedureCount));
  EXPECT_FALSE(isProcedureIndex(0));
  EXPECT_FALSE(isProcedureIndex(procedureCount + 1));
}

// Configuration files store the index, the item's name ("procedureName") and the name
// ("name"): these never change, so the table only grows at its end.
TEST(ProcedureRegistry, TheStoredNamesOfTheFirstRowsStayPut) {
  const std::pair<const char *, const char *> stored[] = {
      {"Chip1", "Chip"},
      {"Hopalong1", "Hopalong"},
      {"Martin1", "Martin"},
      {"Quadruptwo1", "Quadruptwo"},
      {"Threeply1", "Threeply"},
      {"KAMTorus1", "KAM Torus"},
      {"twolobe1", "Lorenz two lobe"},
      {"threelobe1", "Lorenz three lobe"},
      {"fourlobe1", "Lorenz four lobe"},
      {"onelobe1", "Lorenz one lobe"},
      {"Rossler1", "Rossler"},
      {"original1", "Latoocarfian"},
      {"mutationa1", "Latoocarfian mutation alpha"},
      {"mutationb1", "Latoocarfian mutation beta"},
      {"mutationg1", "Latoocarfian mutation gamma"},
      {"Pickover1", "Pickover"},
      {"Icon1", "Icon"},
      {"Icon2", "Icon 2"},
  };
  // Appending a row keeps this test passing; inserting one among these 18 shifts the later indices
  // and fails it. The ASSERT also keeps procedureAt within the table.
  ASSERT_GE(procedureCount, int(std::size(stored)));
  for (int index = 1; index <= int(std::size(stored)); ++index) {
    EXPECT_EQ(textOf(procedureAt(index).menuItemName), stored[index - 1].first) << index;
    EXPECT_EQ(textOf(procedureAt(index).name), stored[index - 1].second) << index;
  }
}

TEST(ProcedureRegistry, EveryRowIsComplete) {
  for (const procedureDefinition &d : procedureDefinitions()) {
    SCOPED_TRACE(d.name);
    EXPECT_NE(d.formula.driver, nullptr);
    EXPECT_NE(d.menuCaption, nullptr);
    // Field slots are numbered 1 to 9, so the count must lie in that range before the loop below
    // relies on it.
    ASSERT_GE(d.fieldCount, 1);
    ASSERT_LE(d.fieldCount, 9);
    EXPECT_LE(d.warningField, d.fieldCount);
    EXPECT_NE(d.points, nullptr);
    EXPECT_GT(d.scrollPosition, 0.0f);
    for (int k = 1; k <= 9; ++k) {
      const parameterField &f = d.field(k);
      if (k > d.fieldCount) {
        // Slots past fieldCount must be null in both texts. With fieldCount 5, slots 6 to 9 are
        // checked here and skip the tests meant for real fields.
        EXPECT_EQ(f.label, nullptr) << k;
        EXPECT_EQ(f.defaultText, nullptr) << k;
        continue;
      }
      EXPECT_NE(f.label, nullptr) << k;
      EXPECT_NE(f.defaultText, nullptr) << k;
      EXPECT_TRUE(f.editWidth == 160 || f.editWidth == 112 || f.editWidth == 68) << k;
      // Reads as an implication: a field restricted to integers must be a coefficient, while a
      // coefficient need not be an integer.
      EXPECT_TRUE(!f.integerOnly || f.role == fieldRole::coefficient) << k;
    }
    // Every frame holds its fields.
    EXPECT_GE(d.frameHeight, frameSizeFor(d.fieldCount).height);
    EXPECT_GE(d.frameWidth, 225);
  }
}

// The preview shows fields 1 and 2: a start point or the view angles, whose arrow buttons
// turn the view and whose animation does too; a draw limit per step needs a step field.
TEST(ProcedureRegistry, FieldRolesAgreeWithTheRowsBehaviour) {
  for (const procedureDefinition &d : procedureDefinitions()) {
    SCOPED_TRACE(d.name);
    // fieldWith gives the number of the field with that role, or 0 if the row has none, so 0
    // serves as "absent" in the checks below.
    const int startX = d.fieldWith(fieldRole::startX), theta = d.fieldWith(fieldRole::theta);
    if (startX != 0) {
      EXPECT_EQ(startX, 1);
      EXPECT_EQ(d.fieldWith(fieldRole::startY), 2);
    } else {
      // A start point comes as a pair: a row without startX may not have startY alone. The angles
      // theta and phi follow the same rule.
      EXPECT_EQ(d.fieldWith(fieldRole::startY), 0);
    }
    // Since startX and theta are both required to be field 1, a row cannot have both a start point
    // and view angles.
    if (theta != 0) {
      EXPECT_EQ(theta, 1);
      EXPECT_EQ(d.fieldWith(fieldRole::phi), 2);
      EXPECT_TRUE(d.joyButtons);
      EXPECT_EQ(d.animate, animateAction::rotateView);
      EXPECT_NE(d.family, procedureFamily::valueGrid);
    } else {
      EXPECT_EQ(d.fieldWith(fieldRole::phi), 0);
      EXPECT_FALSE(d.joyButtons);
    }
    if (d.limitRule == drawLimitRule::countPerTorusStep ||
        d.family == procedureFamily::depthShading) {
      EXPECT_NE(d.fieldWith(fieldRole::step), 0);
    }
    // hitCounts() has to be true for exactly the rows of that family, so the equality tests both
    // directions.
    EXPECT_EQ(d.hitCounts(), d.family == procedureFamily::hitCounts);
    // A nonzero rotation is allowed only where the animation cycles the palette; a cycling row may
    // still have rotation 0.
    EXPECT_TRUE(d.rotation == 0 || d.animate == animateAction::cyclePalette);
  }
}

// A group's rows share one submenu however far apart they stand.
TEST(ProcedureRegistry, MenuGroupsHaveOneCaptionEach) {
  std::map<std::string, std::string> captionOf;
  for (const procedureDefinition &d : procedureDefinitions()) {
    // Name and caption are either both null or both set, since the map below needs the two
    // together.
    EXPECT_EQ(d.submenuName == nullptr, d.submenuCaption == nullptr) << d.name;
    if (!d.submenuName) continue;
    // emplace leaves an existing entry alone, so `at` refers to the caption of the group's first
    // row, and each later row is compared with that one.
    const auto [at, added] = captionOf.emplace(d.submenuName, d.submenuCaption);
    EXPECT_EQ(at->second, d.submenuCaption) << d.name;
  }
}

TEST(ProcedureRegistry, EachFamilyPaintsItsBuffer) {
  EXPECT_EQ(paintKindOf(procedureFamily::valueGrid), paintKind::valueGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::depthShading), paintKind::depthGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::hitCounts), paintKind::hitGrid);
}

// GoogleTest builds a new fixture for each test, so edits made to the table in one test do not
// reach the next.
class ProcedureTable : public ::testing::Test {
protected:
  procedureTable table;
};

TEST_F(ProcedureTable, EveryRowHoldsItsDefaults) {
  // One slot more than there are procedures: slot 0 belongs to no definition, which lets the
  // procedure index be used directly.
  EXPECT_EQ(table.size(), std::size_t(procedureCount) + 1);
  setDefaultParameters(table, 0);
  for (int index = 1; index <= procedureCount; ++index) {
    SCOPED_TRACE(index);
    const procedureDefinition &d = procedureAt(index);
    const procedureRow &row = table[std::size_t(index)];
    EXPECT_EQ(row.points, d.points);
    EXPECT_EQ(row.rotation, d.rotation);
    EXPECT_EQ(row.scrollPosition, d.scrollPosition);
    // All nine slots are compared, so a default that spilled past fieldCount would show up as a
    // text that is not empty.
    for (int k = 1; k <= 9; ++k)
      EXPECT_EQ(row.param(k), k <= d.fieldCount ? d.field(k).defaultText : "") << "text " << k;
  }
  // Texts stay as written, and the planar maps turn by the single nearest pi/4.
  const procedureRow &kam = table[std::size_t(procedureIndexOf("KAMTorus1"))];
  // Compared as text, not as a number: "5.0" would have the same value but fail here.
  EXPECT_EQ(kam.param(2), "5.00");
  EXPECT_EQ(kam.param(3), "0.020");
  EXPECT_EQ(table[std::size_t(procedureIndexOf("Quadruptwo1"))].param(1), "-0.30");
  EXPECT_EQ(std::bit_cast<std::uint32_t>(table[std::size_t(procedureIndexOf("Chip1"))].rotation),
            0x3F490FDBu);
}

TEST_F(ProcedureTable, PreviewCentresFollowThePreviewWidth) {
  // The odd widths tell the rounding rules apart: 161 / 2 = 80.5 goes down to 80, while 163 / 2 =
  // 81.5 goes up to 82. Truncation would give 81 for the latter.
  struct widthCase {
    int width;
    std::int16_t half;
  } cases[] = {{160, 80}, {161, 80}, {163, 82}, {200, 100}}; // W/2 rounds half to even
  const int kam = procedureIndexOf("KAMTorus1");
  for (const widthCase &t : cases) {
    setDefaultParameters(table, 0, t.width);
    for (int index = 1; index <= procedureCount; ++index) {
      const procedureRow &row = table[std::size_t(index)];
      EXPECT_EQ(row.previewCenterX, t.half) << index;
      // A row with its origin at the bottom takes the last pixel line instead of the middle: at
      // width 200 that is 199, against 100 for the others.
      EXPECT_EQ(row.previewCenterY, procedureAt(index).previewOriginAtBottom ? t.width - 1 : t.half)
          << index;
      EXPECT_EQ(procedureAt(index).previewOriginAtBottom, index == kam) << index;
    }
  }
}

TEST_F(ProcedureTable, ResettingOneRowLeavesTheOthers) {
  setDefaultParameters(table, 0);
  for (int index = 1; index <= procedureCount; ++index) {
    procedureRow &row = table[std::size_t(index)];
    // Fills all nine slots, including those without a default, so that the reset below shows which
    // ones it writes.
    for (int k = 1; k <= 9; ++k) row.param(k) = "edited";
    row.points = "7";
    row.scrollPosition = 0.5f;
  }
  const int chipIndex = procedureIndexOf("Chip1");
  // The width differs from that of the first reset, so the centre shows which rows were touched:
  // 100 for this row, still 80 for the others.
  setDefaultParameters(table, chipIndex, 200);

  const procedureRow &chip = table[std::size_t(chipIndex)];
  EXPECT_EQ(chip.param(1), "-0.37");
  EXPECT_EQ(chip.param(2), "0.21");
  EXPECT_EQ(chip.param(3), "9.0");
  EXPECT_EQ(chip.param(4), "8.0");
  EXPECT_EQ(chip.param(5), "1.0");
  EXPECT_EQ(chip.param(6), "edited") << "a slot without a default keeps its text";
  EXPECT_EQ(chip.param(9), "edited");
  EXPECT_EQ(chip.points, "20000");
  EXPECT_EQ(chip.scrollPosition, 1.0f);
  EXPECT_EQ(chip.previewCenterX, 100);
  for (int index = 1; index <= procedureCount; ++index) {
    if (index == chipIndex) continue;
    EXPECT_EQ(table[std::size_t(index)].param(1), "edited") << index;
    EXPECT_EQ(table[std::size_t(index)].points, "7") << index;
    EXPECT_EQ(table[std::size_t(index)].previewCenterX, 80) << index;
  }

  // Indices outside the table must change nothing. If one were treated like 0, the reset of all
  // rows would overwrite the "7" stored above.
  for (int other : {procedureCount + 1, 200, 255, -1}) setDefaultParameters(table, other);
  for (int index = 1; index <= procedureCount; ++index)
    if (index != chipIndex) {
      // The row reset on purpose is left out, as its points are already back at their default.
      EXPECT_EQ(table[std::size_t(index)].points, "7") << index;
    }
}

} // namespace
} // namespace kaleidra
