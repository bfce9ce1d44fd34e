/*
 * Drives a CUDEdit field through its real Qt controls on a shown test page and checks what it
 * shows, what it reads back, how its spin arrows step and carry, where its controls sit, and which
 * notifications reach the page. Each test fills a NumFieldDescriptor bound to a local variable and
 * calls CreateControls with an id base and an index. It then acts through ShowValue, ReadValue,
 * Step and Enable, or through simulated mouse and key input. The page records every OnCommand and
 * OnVScroll in order, and Take hands that record over and empties it, so each check sees only what
 * happened since the last Take. Some tests change the global grid scales, and the fixture restores
 * them.
 */
#include "ulib/ui/cu_dedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "tests/support/hang_guard.h"
#include "tests/support/locale_guard.h"
#include "tests/ulib/ui/line_edit_view.h"
#include "ulib/ui/grid_scale.h"
#include "ulib/ui/page_commands.h"

namespace {

// What a page heard from its controls, in order.
struct Heard {
  char kind;  // 'C' OnCommand(code, id), 'V' OnVScroll(code, position, id)
  int code;
  int position;  // OnVScroll only
  int id;
  // Defaulted equality lets whole recorded sequences be compared with EXPECT_EQ, and the stream
  // operator below prints any mismatch.
  bool operator==(const Heard&) const = default;
};

// Prints an entry as kind(code, position, id), so a failed sequence comparison shows every entry
// readably.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << h.kind << "(" << h.code << ", " << h.position << ", " << h.id << ")";
}

// Commands always carry position 0, so two of them compare equal on kind, code and id alone.
Heard Command(int code, int id) { return Heard{'C', code, 0, id}; }
// Builds only thumb-position scrolls, with the arrow as the position: 0 for the up arrow and 1 for
// the down arrow, as the click tests expect.
Heard Scroll(int position, int id) { return Heard{'V', SB_THUMBPOSITION, position, id}; }

// Records each notification before passing it to the optional hook. A hook that acts, as
// DatePage's does, therefore finds its own trigger already recorded ahead of whatever its action
// causes.
class RecordingPage : public QWidget, public CommandTarget {
 public:
  void OnCommand(int notifyCode, int controlId) override {
    heard.push_back(Command(notifyCode, controlId));
    if (onCommand) onCommand(notifyCode, controlId);
  }
  void OnVScroll(int code, int position, int spinId) override {
    heard.push_back(Heard{'V', code, position, spinId});
    if (onVScroll) onVScroll(code, position, spinId);
  }
  // Swapping with an empty vector returns everything heard so far and leaves the record empty for
  // the next check.
  std::vector<Heard> Take() {
    std::vector<Heard> taken;
    taken.swap(heard);
    return taken;
  }

  std::vector<Heard> heard;
  // Both hooks are optional and are skipped when empty, so a plain RecordingPage only records.
  std::function<void(int, int)> onCommand;
  std::function<void(int, int, int)> onVScroll;
};

// A field of the given kind with a label, at a place that fits the test page.
NumFieldDescriptor Field(std::int32_t type, double step, void* value, std::int32_t min = 0,
                         std::int32_t max = 0, std::int32_t limitMode = LimitNone,
                         std::int32_t carryIndex = -1) {
  // The empty braces zero every member first, so anything not set below starts at zero.
  NumFieldDescriptor d{};
  d.type = type;
  d.editWidth = 40;
  d.x = 4;
  d.y = 4;
  std::strcpy(d.label, "v");
  // -1 means no carry field. Step then returns -1 even when it wraps, as the wrap-without-a-carry
  // case expects.
  d.carryIndex = carryIndex;
  d.index = 0;
  d.value = value;
  d.min = min;
  d.max = max;
  d.step = step;
  d.limitMode = limitMode;
  d.labelWidth = 20;
  d.checkFlag = nullptr;
  // CreateControls overwrites this with the edit box's id, which is the base plus five per index
  // (2001 with index 2 gives 2011).
  d.controlId = 0;
  return d;
}

// Converts the box's QString so that comparisons and trace output work on std::string.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A left click at a point of a control, as its window delivers it: to the child under the point,
// one of the spin's arrows.
void ClickAt(QWidget* control, QPoint at) {
  // The click goes to the window at the control's point in window coordinates, so Qt hit-tests it
  // to whichever child lies there, as it would with a real click.
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    control->mapTo(window, at));
}

class CUDEditTest : public ::testing::Test {
 protected:
  // The grid scales are process-wide globals that some tests change. Saving them here and
  // restoring them in the destructor keeps one test's scale from reaching the next.
  CUDEditTest() : savedX_(gridScaleX), savedY_(gridScaleY) {
    page.resize(640, 240);
    // Focus, clicks and visibility checks need a mapped window, so the page is shown and its
    // exposure awaited before any test acts; the hang guard bounds the wait.
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page, nv4test::kHangGuardMs));
  }
  ~CUDEditTest() override {
    gridScaleX = savedX_;
    gridScaleY = savedY_;
  }

  RecordingPage page;

 private:
  double savedX_;
  double savedY_;
};

// --- What a field shows -----------------------------------------------------------------------

struct ShowCase {
  const char* name;
  std::int32_t type;
  double step;
  double value;  // stored as the field's own type
  const char* text;
};

TEST_F(CUDEditTest, ShowsEachTypeByItsFormat) {
  // Worked rows: step 2.5 shows 12.25 with no decimals as "12", and step 0.1 shows the tie 0.25 as
  // "0.2", as whole fields show 2.5 as "2". With step 0 the decimals follow the value itself: 2.0
  // gets one, 0.15 two, and 0 five. A negative step gives a fixed count that depends only on how
  // far below zero it is.
  const ShowCase kCases[] = {
      {"int", kFieldInt, 1, -42, "-42"},
      {"int ignores a fractional step", kFieldInt, 0.001, 7, "7"},
      {"int largest", kFieldInt, 1, 2147483647.0, "2147483647"},
      {"int smallest", kFieldInt, 1, -2147483648.0, "-2147483648"},
      {"whole rounds half to even", kFieldFloatWhole, 0.001, 2.5, "2"},
      {"whole", kFieldFloatWhole, 0.1, 1234.6, "1235"},
      {"step 1", kFieldFloat, 1, 1.6, "2"},
      {"step 2.5", kFieldFloat, 2.5, 12.25, "12"},
      {"step just below 1", kFieldFloat, 0.99, 1.26, "1.3"},
      {"step 0.5 (zoom)", kFieldFloat, 0.5, 5, "5.0"},
      {"step 0.1", kFieldFloat, 0.1, 0.25, "0.2"},
      {"step just below 0.1", kFieldFloat, 0.0999, 1.256, "1.26"},
      {"step 0.01", kFieldFloat, 0.01, 3.14159, "3.14"},
      {"step just below 0.01", kFieldFloat, 0.0099, 3.14159, "3.142"},
      {"step 0.001", kFieldFloat, 0.001, 1.23456, "1.235"},
      {"step 0.0001 still three decimals", kFieldFloat, 0.0001, 1.23456, "1.235"},
      {"step below 0.0001", kFieldFloat, 0.00009, 1.23456, "1.23456"},
      {"step 0, 25", kFieldFloat, 0, 25, "25"},
      {"step 0, above 2", kFieldFloat, 0, 2.6, "3"},
      {"step 0, exactly 2", kFieldFloat, 0, 2, "2.0"},
      {"step 0, 1.5", kFieldFloat, 0, 1.5, "1.5"},
      {"step 0, 0.2 as a float is above 0.2", kFieldFloat, 0, 0.2, "0.2"},
      {"step 0, 0.15", kFieldFloat, 0, 0.15, "0.15"},
      {"step 0, exactly 0.125 is above 0.02", kFieldFloat, 0, 0.125, "0.12"},
      {"step 0, 0.0125", kFieldFloat, 0, 0.0125, "0.013"},
      {"step 0, 0.001", kFieldFloat, 0, 0.001, "0.0010"},
      {"step 0, 0.0001", kFieldFloat, 0, 0.0001, "0.00010"},
      {"step 0, zero", kFieldFloat, 0, 0, "0.00000"},
      {"step 0, negative", kFieldFloat, 0, -1, "-1.00000"},
      {"negative step", kFieldFloat, -1, 1.5, "1.500"},
      {"negative step -3", kFieldFloat, -3, 1.5, "1.500"},
      {"negative step exactly -3.1", kFieldFloat, -3.1, 1.5, "1.50000"},
      {"negative step below -3.1", kFieldFloat, -3.2, 1.5, "1.5000"},
      {"float largest", kFieldFloat, 1, FLT_MAX, "340282346638528859811704183484516925440"},
  };
  for (const ShowCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both variables are filled from the table value, but only the one matching the field's type
    // is bound.
    std::int32_t i = static_cast<std::int32_t>(c.value);
    float f = static_cast<float>(c.value);
    NumFieldDescriptor d = Field(c.type, c.step, c.type == kFieldInt ? static_cast<void*>(&i) : &f);
    CUDEdit field;
    field.CreateControls(&page, &d, 2401, 0);
    EXPECT_EQ(Text(field.edit()), c.text);
    // Overwriting the text first proves that ShowValue rewrites the box from the variable. The
    // caret must then sit after the last character.
    field.edit()->setText("x");
    field.ShowValue();
    EXPECT_EQ(Text(field.edit()), c.text);
    EXPECT_EQ(field.edit()->cursorPosition(), static_cast<int>(std::strlen(c.text)));
  }
}

TEST_F(CUDEditTest, ShowsTextFieldsUpTo1023Characters) {
  // 1100 characters is more than the box shows: only the first 1023 appear, and the caret ends
  // after them.
  std::string longText(1100, 'k');
  NumFieldDescriptor d = Field(kFieldText, 0, longText.data());
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  EXPECT_EQ(field.edit()->text().size(), 1023);
  EXPECT_EQ(field.edit()->cursorPosition(), 1023);

  char word[16] = "Ondrejov";
  d.value = word;
  field.ShowValue();
  EXPECT_EQ(Text(field.edit()), "Ondrejov");

  // A null value pointer leaves the box empty instead of being read.
  d.value = nullptr;
  field.ShowValue();
  EXPECT_EQ(Text(field.edit()), "");
}

TEST_F(CUDEditTest, ShowsDecimalsWithAPointUnderAGermanLocale) {
  // The German locale writes decimals with a comma, yet the box must still show a point.
  nv4test::ScopedLocale german(nv4test::kGermanLocale);
  float v = 1.5f;
  NumFieldDescriptor d = Field(kFieldFloat, 0.1, &v);
  CUDEdit field;
  field.CreateControls(&page, &d, 2401, 0);
  EXPECT_EQ(Text(field.edit()), "1.5");
}

// --- What a field reads -----------------------------------------------------------------------

struct ReadCase {
  const char* typed;
  std::int32_t intValue;
  int intChanged;  // from 7
  float floatValue;
  int floatChanged;  // from 7
};

// Both kinds start at 7, so a text that reads as 7 reports no change.
void CheckReadTable(QWidget* page) {
  // Worked rows: "12abc" reads its leading 12. "1,5" stops at the comma, so both kinds get 1.
  // "2.5e2" gives 2 as an integer but 250 as a decimal, since only the decimal reading takes the
  // exponent. From "123456789012345678" only 123456789012345 is kept: that is too large for an
  // int, which then gets 0, but it fits a float. "1e40" gives an integer 1 but a float 0, since
  // 1e40 exceeds the float range.
  const ReadCase kCases[] = {
      {"", 0, 1, 0.0f, 1},
      {"-", 0, 1, -1e-8f, 1},
      {"+", 0, 1, 0.0f, 1},
      {"a", 0, 1, 0.0f, 1},
      {"7", 7, 0, 7.0f, 0},
      {"7.0", 7, 0, 7.0f, 0},
      {"5", 5, 1, 5.0f, 1},
      {"12abc", 12, 1, 12.0f, 1},
      {" 42", 42, 1, 42.0f, 1},
      {"-3", -3, 1, -3.0f, 1},
      {"--5", 0, 1, 0.0f, 1},
      {"abc12", 0, 1, 0.0f, 1},
      {"1.5", 1, 1, 1.5f, 1},
      {"1,5", 1, 1, 1.0f, 1},
      {"2.5e2", 2, 1, 250.0f, 1},
      {"1e38", 1, 1, 1e38f, 1},
      // Only the first 15 characters count.
      {"123456789012345678", 0, 1, 123456789012345.0f, 1},
      {"000000000000000123", 0, 1, 0.0f, 1},
      {"00000000000007.5", 7, 0, 7.0f, 0},
      // Out of range or no finite number: 0, never an undefined or non-finite value.
      {"2147483647", 2147483647, 1, 2147483647.0f, 1},
      {"2147483648", 0, 1, 2147483648.0f, 1},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), 1, -2147483648.0f, 1},
      {"-2147483649", 0, 1, -2147483649.0f, 1},
      {"nan", 0, 1, 0.0f, 1},
      {"inf", 0, 1, 0.0f, 1},
      {"-infinity", 0, 1, 0.0f, 1},
      {"1e40", 1, 1, 0.0f, 1},
      {"-1e39", -1, 1, 0.0f, 1},
  };
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // Each row gets a fresh field starting at 7, so ReadValue's change flag always compares
    // against the same value.
    std::int32_t i = 7;
    NumFieldDescriptor di = Field(kFieldInt, 1, &i);
    CUDEdit intField;
    intField.CreateControls(page, &di, 2001, 0);
    intField.edit()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(intField.ReadValue(), c.intChanged);
    EXPECT_EQ(i, c.intValue);

    // Both decimal kinds must give the same stored value and change flag for every row.
    for (std::int32_t type : {kFieldFloat, kFieldFloatWhole}) {
      SCOPED_TRACE(type);
      float f = 7.0f;
      NumFieldDescriptor df = Field(type, 0.1, &f);
      CUDEdit floatField;
      // Index 1 gives this field its own id block beside the integer field's.
      floatField.CreateControls(page, &df, 2001, 1);
      floatField.edit()->setText(QString::fromUtf8(c.typed));
      EXPECT_EQ(floatField.ReadValue(), c.floatChanged);
      EXPECT_EQ(f, c.floatValue);
    }
  }
}

TEST_F(CUDEditTest, ReadsTypedTextsAsNumbers) { CheckReadTable(&page); }

TEST_F(CUDEditTest, ReadsTypedTextsAsNumbersUnderAGermanLocale) {
  nv4test::ScopedLocale german(nv4test::kGermanLocale);
  // Asserting ok stops the test when the locale is unavailable, instead of passing without the
  // comma locale in force.
  ASSERT_TRUE(german.ok());
  CheckReadTable(&page);
}

TEST_F(CUDEditTest, ReadingAppliesNoLimits) {
  std::int32_t month = 5;
  NumFieldDescriptor d = Field(kFieldInt, 1, &month, 1, 12, LimitWrap, 2);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  // The month is bound with limits 1 to 12 in wrap mode, yet reading "40" stores 40 and leaves the
  // text as typed: limits act only when stepping.
  field.edit()->setText("40");
  EXPECT_EQ(field.ReadValue(), 1);
  EXPECT_EQ(month, 40);
  EXPECT_EQ(Text(field.edit()), "40");
}

TEST_F(CUDEditTest, ReadsADecimalAgainAfterANanWasStored) {
  float v = std::numeric_limits<float>::quiet_NaN();
  NumFieldDescriptor d = Field(kFieldFloat, 0.1, &v);
  CUDEdit field;
  field.CreateControls(&page, &d, 2401, 0);
  // NaN compares unequal to everything, so reading 3 counts as a change and must replace the
  // stored NaN.
  field.edit()->setText("3");
  EXPECT_EQ(field.ReadValue(), 1);
  EXPECT_EQ(v, 3.0f);
}

TEST_F(CUDEditTest, TextFieldCopies15CharactersAndNeverReportsAChange) {
  char buffer[20];
  // The X fill after "old" and its terminator shows exactly how many bytes a read writes.
  std::memset(buffer, 'X', sizeof buffer);
  std::memcpy(buffer, "old", 4);
  NumFieldDescriptor d = Field(kFieldText, 0, buffer);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  EXPECT_EQ(field.spin(), nullptr) << "a text field has no spin";

  // Seventeen characters go in: the first 15 plus a terminator fill buffer[0..15], and buffer[16]
  // must stay untouched.
  field.edit()->setText("abcdefghijklmnopq");
  EXPECT_EQ(field.ReadValue(), 0);
  EXPECT_STREQ(buffer, "abcdefghijklmno");
  EXPECT_EQ(buffer[16], 'X') << "nothing written past the terminator";

  // Sixteen bytes of two-byte characters: the cut falls between characters.
  field.edit()->setText(QString::fromUtf8("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"));
  // Cutting at 15 bytes would split the eighth two-byte character, so only seven characters (14
  // bytes) are kept.
  EXPECT_EQ(field.ReadValue(), 0);
  EXPECT_STREQ(buffer, "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4");

  // With no buffer at all, reading still returns 0.
  d.value = nullptr;
  EXPECT_EQ(field.ReadValue(), 0);
}

// --- Spin steps -------------------------------------------------------------------------------

struct StepCase {
  const char* name;
  std::int32_t type;
  double step;
  std::int32_t min, max, limitMode, carryIndex;
  const char* typed;  // in the edit box, not read
  int direction;      // 0 up
  // Decimal fields use this only when it is positive; integer fields never use it, and otherwise
  // the descriptor's step applies.
  double stepOverride;
  double value;  // the bound variable after the step
  const char* text;
  // The carry index that Step returns when it wraps past a limit, or -1.
  int result;
};

TEST_F(CUDEditTest, StepsFromTheTypedTextWithinTheLimits) {
  const int kI = kFieldInt;
  const int kF = kFieldFloat;
  const int kMax = std::numeric_limits<std::int32_t>::max();
  const int kMin = std::numeric_limits<std::int32_t>::min();
  // Worked rows: an integer step of 2.7 from 5 gives 7.7 up and 2.3 down, truncated to 7 and 2,
  // and from -5 up gives -2.3, which becomes -2. A step of 1e10 from 5 first saturates at the
  // int32 ends, then wrap gives 0 with carry 4 and clamp gives 0. Decimal 359.5 + 1 = 360.5 passes
  // max 360 and wraps to 0 with carry 2, while 0.5 - 1 wraps to 360. With step 0 at 2, going up
  // adds 1 and going down takes 0.1.
  const StepCase kCases[] = {
      {"wrap down", kI, 1, 1, 12, LimitWrap, 3, "5", 1, 0, 4, "4", -1},
      {"wrap down past min carries", kI, 1, 1, 12, LimitWrap, 3, "1", 1, 0, 12, "12", 3},
      {"wrap up past max carries", kI, 1, 1, 12, LimitWrap, 3, "12", 0, 0, 1, "1", 3},
      {"wrap without a carry field", kI, 1, 1, 12, LimitWrap, -1, "12", 0, 0, 1, "1", -1},
      {"any other mode wraps", kI, 1, 1, 12, 7, 0, "12", 0, 0, 1, "1", 0},
      {"clamp at max", kI, 1, 1, 12, LimitClamp, 3, "12", 0, 0, 12, "12", -1},
      {"clamp at min", kI, 1, 1, 12, LimitClamp, 3, "1", 1, 0, 1, "1", -1},
      {"no limits", kI, 1, 1, 12, LimitNone, 3, "12", 0, 0, 13, "13", -1},
      {"typed outside the limits is brought back", kI, 1, 1, 12, LimitClamp, -1, "40", 1, 0,
       12, "12", -1},
      {"fraction truncated up", kI, 2.7, 0, 0, LimitNone, -1, "5", 0, 0, 7, "7", -1},
      {"fraction truncated down", kI, 2.7, 0, 0, LimitNone, -1, "5", 1, 0, 2, "2", -1},
      {"truncated toward zero", kI, 2.7, 0, 0, LimitNone, -1, "-5", 0, 0, -2, "-2", -1},
      {"override ignored by integers", kI, 1, 0, 0, LimitNone, -1, "5", 0, 0.5, 6, "6", -1},
      {"int no number steps from 0", kI, 1, 0, 0, LimitNone, -1, "abc", 0, 0, 1, "1", -1},
      {"int nan steps from 0", kI, 1, 0, 0, LimitNone, -1, "nan", 1, 0, -1, "-1", -1},
      {"int out of range steps from 0", kI, 1, 0, 0, LimitNone, -1, "2147483648", 0, 0, 1, "1",
       -1},
      {"int saturates up", kI, 1, 0, 0, LimitNone, -1, "2147483647", 0, 0, kMax, "2147483647",
       -1},
      {"int saturates down", kI, 1, 0, 0, LimitNone, -1, "-2147483648", 1, 0, kMin,
       "-2147483648", -1},
      {"int saturates before the limits", kI, 1e10, 0, 100, LimitWrap, 4, "5", 0, 0, 0, "0", 4},
      {"int saturated is clamped", kI, 1e10, 0, 100, LimitClamp, 4, "5", 1, 0, 0, "0", -1},
      {"step 0 at 2 up adds 1", kF, 0, 0, 0, LimitNone, -1, "2", 0, 0, 3, "3", -1},
      {"step 0 at 2 down takes 0.1", kF, 0, 0, 0, LimitNone, -1, "2", 1, 0, 1.9f, "1.9", -1},
      {"step 0 at 0.5 up", kF, 0, 0, 0, LimitNone, -1, "0.5", 0, 0, 0.6f, "0.6", -1},
      {"step 0 at 0.2 down", kF, 0, 0, 0, LimitNone, -1, "0.2", 1, 0, 0.19f, "0.19", -1},
      {"step 0 at 0.05 up", kF, 0, 0, 0, LimitNone, -1, "0.05", 0, 0, 0.06f, "0.06", -1},
      {"step 0 at 0.005 up", kF, 0, 0, 0, LimitNone, -1, "0.005", 0, 0, 0.006f, "0.006", -1},
      {"step 0 at 0.0005 up", kF, 0, 0, 0, LimitNone, -1, "0.0005", 0, 0, 0.0006f, "0.0006",
       -1},
      {"zoom up", kF, 0.5, 1, 100, LimitClamp, -1, "5", 0, 0, 5.5, "5.5", -1},
      {"zoom at 1 down stays", kF, 0.5, 1, 100, LimitClamp, -1, "1", 1, 0, 1, "1.0", -1},
      {"zoom at 100 up stays", kF, 0.5, 1, 100, LimitClamp, -1, "100", 0, 0, 100, "100.0", -1},
      {"override replaces the step", kF, 0.1, 0, 0, LimitNone, -1, "2", 0, 0.5, 2.5, "2.5", -1},
      {"override replaces step 0", kF, 0, 1, 100, LimitClamp, -1, "2", 1, 0.5, 1.5, "1.5", -1},
      {"override 0 keeps the step", kF, 0.1, 0, 0, LimitNone, -1, "2", 0, 0, 2.1f, "2.1", -1},
      {"negative override keeps the step", kF, 0.1, 0, 0, LimitNone, -1, "2", 0, -1, 2.1f, "2.1",
       -1},
      {"decimal wraps with its carry", kF, 1, 0, 360, LimitWrap, 2, "359.5", 0, 0, 0, "0", 2},
      {"decimal wraps below min", kF, 1, 0, 360, LimitWrap, 2, "0.5", 1, 0, 360, "360", 2},
      {"a lone minus is -1e-8", kF, 1, 0, 0, LimitNone, -1, "-", 1, 0, -1.00000001, "-1", -1},
      {"decimal nan steps from 0", kF, 0.5, 1, 100, LimitClamp, -1, "nan", 0, 0, 1, "1.0", -1},
      {"decimal inf steps from 0", kF, 0.5, 0, 0, LimitNone, -1, "inf", 0, 0, 0.5, "0.5", -1},
      {"decimal 1e40 steps from 0", kF, 0.5, 0, 0, LimitNone, -1, "1e40", 1, 0, -0.5, "-0.5",
       -1},
      {"decimal stops at the float range", kF, 1e300, 0, 0, LimitNone, -1, "1", 0, 0, FLT_MAX,
       "340282346638528859811704183484516925440", -1},
  };
  for (const StepCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The bound variables start at 99, which no row types, so every result must come from the
    // typed text.
    std::int32_t i = 99;
    float f = 99.0f;
    NumFieldDescriptor d = Field(c.type, c.step, c.type == kFieldInt ? static_cast<void*>(&i) : &f,
                                 c.min, c.max, c.limitMode, c.carryIndex);
    CUDEdit field;
    field.CreateControls(&page, &d, 2001, 0);
    field.edit()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(field.Step(c.direction, c.stepOverride), c.result);
    if (c.type == kFieldInt) {
      EXPECT_EQ(i, static_cast<std::int32_t>(c.value));
    } else {
      // Decimal results are compared within a few float ulps, since values such as 1.9 are not
      // exact.
      EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
    }
    EXPECT_EQ(Text(field.edit()), c.text);
  }
}

TEST_F(CUDEditTest, WrapsDownThenUpAsTheMonthFieldDoes) {
  std::int32_t month = 5;
  NumFieldDescriptor d = Field(kFieldInt, 1, &month, 1, 12, LimitWrap, 3);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  std::vector<std::string> shown;
  std::vector<int> results;
  // Four steps down go from 5 to 1 with no carry. The fifth wraps 1 to 12 and returns carry 3, and
  // the step up from 12 wraps back to 1 with the same carry.
  for (int k = 0; k < 5; ++k) {
    results.push_back(field.Step(1, 0));
    shown.push_back(Text(field.edit()));
  }
  results.push_back(field.Step(0, 0));
  shown.push_back(Text(field.edit()));
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "12", "1"}));
  EXPECT_EQ(results, (std::vector<int>{-1, -1, -1, -1, 3, 3}));
  EXPECT_EQ(month, 1);
}

TEST_F(CUDEditTest, StepBaseIsTheTypedTextNotTheVariable) {
  std::int32_t v = 5;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  // Typing into the focused box replaces the selected "5" with "20" without touching the variable.
  // Step then starts from 20 and writes 21 to both the variable and the box.
  field.edit()->setFocus();
  field.edit()->selectAll();
  QTest::keyClicks(field.edit(), "20");
  EXPECT_EQ(v, 5) << "nobody read the text yet";
  EXPECT_EQ(field.Step(0, 0), -1);
  EXPECT_EQ(v, 21);
  EXPECT_EQ(Text(field.edit()), "21");
}

TEST_F(CUDEditTest, UnsteppedKindsOnlyShowTheirValueAgain) {
  float whole = 3.7f;
  NumFieldDescriptor dw = Field(kFieldFloatWhole, 1, &whole, 0, 10, LimitWrap, 1);
  CUDEdit wholeField;
  wholeField.CreateControls(&page, &dw, 2001, 0);
  // The typed "99" is ignored: a whole-number decimal field does not step, it only shows 3.7
  // again, rounded to "4".
  wholeField.edit()->setText("99");
  EXPECT_EQ(wholeField.Step(0, 0.5), -1);
  EXPECT_EQ(whole, 3.7f);
  EXPECT_EQ(Text(wholeField.edit()), "4");

  char name[16] = "hello";
  NumFieldDescriptor dt = Field(kFieldText, 1, name);
  CUDEdit textField;
  textField.CreateControls(&page, &dt, 2001, 1);
  textField.edit()->setText("zz");
  // Drains the creation notifications so that only the text field's reshow is checked; its id 2006
  // is the edit box of index 1 in base 2001.
  page.Take();
  EXPECT_EQ(textField.Step(1, 0), -1);
  EXPECT_STREQ(name, "hello");
  EXPECT_EQ(Text(textField.edit()), "hello");
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2006)}));
}

// --- The date fields' carry chain, driven as a page drives it ---------------------------------

class DatePage : public RecordingPage {
 public:
  // Field k owns five ids starting at kBase + 5k, with its spin at kBase + 5k + 1.
  static constexpr int kBase = 2001;

  DatePage() {
    // Day carries into month (index 1) and month into year (index 2). Year clamps and has no
    // carry, so it always ends a chain.
    descriptors[0] = Field(kFieldInt, 1, &day, 1, 31, LimitWrap, 1);
    descriptors[1] = Field(kFieldInt, 1, &month, 1, 12, LimitWrap, 2);
    descriptors[2] = Field(kFieldInt, 1, &year, 1900, 3000, LimitClamp, -1);
    for (int k = 0; k < 3; ++k) {
      // Each field gets its own index and a column 90 grid units from the last, so the three
      // fields' controls don't overlap.
      descriptors[k].index = k;
      descriptors[k].x = 4 + 90 * k;
      fields[k].CreateControls(this, &descriptors[k], kBase, k);
    }
    onVScroll = [this](int code, int position, int spinId) {
      // Only thumb-position scrolls from a field's spin id step anything. For example, spinId 2002
      // gives index (2002 - 2001) / 5 = 0 and matches 2001 + 0 + 1.
      if (code != SB_THUMBPOSITION) return;
      const int index = (spinId - kBase) / 5;
      if (index < 0 || index >= 3 || spinId != kBase + 5 * index + 1) return;
      // Steps the clicked field, then keeps stepping whichever field each step names as its carry,
      // in the same direction, until a step returns -1.
      int next = fields[index].Step(position, 0);
      while (next >= 0) next = fields[next].Step(position, 0);
    };
  }

  // 31 December 2007: one day up wraps both day and month and carries into the year.
  std::int32_t day = 31;
  std::int32_t month = 12;
  std::int32_t year = 2007;
  // Declared before the fields, so the descriptors each field points to are built before it and
  // destroyed after it.
  NumFieldDescriptor descriptors[3];
  CUDEdit fields[3];
};

TEST_F(CUDEditTest, DayUpOnNewYearsEveCarriesIntoMonthAndYear) {
  DatePage date;
  date.resize(400, 60);
  date.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&date, nv4test::kHangGuardMs));
  SpinArrows* daySpin = date.fields[0].spin();
  // The upper quarter of the day's spin is its up arrow. Day 31 wraps to 1 and returns 1, month 12
  // wraps to 1 and returns 2, and year 2007 becomes 2008 and returns -1.
  ClickAt(daySpin, QPoint(daySpin->width() / 2, daySpin->height() / 4));
  EXPECT_EQ(date.year, 2008);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(Text(date.fields[0].edit()), "1");
  EXPECT_EQ(Text(date.fields[1].edit()), "1");
  EXPECT_EQ(Text(date.fields[2].edit()), "2008");

  // The lower quarter is the down arrow, which unwinds the chain: day 1 to 31, month 1 to 12, year
  // 2008 to 2007.
  ClickAt(daySpin, QPoint(daySpin->width() / 2, daySpin->height() * 3 / 4));
  EXPECT_EQ(date.year, 2007);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 31);
}

TEST_F(CUDEditTest, YearClampEndsTheChain) {
  DatePage date;
  date.year = 3000;
  // Step works from the box's text, so 3000 must be shown in the year's box, not only stored.
  date.fields[2].ShowValue();
  date.Take();
  // Calling OnVScroll directly records the scroll, then the hook steps day and month as before.
  // Year 3000 up is clamped at max, stays unchanged and ends the chain.
  date.OnVScroll(SB_THUMBPOSITION, 0, 2002);
  EXPECT_EQ(date.year, 3000);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  // Each step re-showed its field once, and nothing else reached the page.
  EXPECT_EQ(date.Take(), (std::vector<Heard>{Scroll(0, 2002), Command(EN_CHANGE, 2001),
                                             Command(EN_CHANGE, 2006), Command(EN_CHANGE, 2011)}));
}

// --- Ids and places ---------------------------------------------------------------------------

TEST_F(CUDEditTest, ZoomFieldIdsAndPlacesFollowTheGrid) {
  gridScaleX = 1.4;
  gridScaleY = 2.05;
  float zoom = 5.0f;
  // The braces fill the descriptor's members in declaration order: edit width 30, place (218, 0),
  // label "zm", no carry, index 0, limits 1 to 100, step 0.5, clamp, label width 20, and no check
  // box.
  NumFieldDescriptor zm{6, 30, 218, 0, "zm", -1, 0, &zoom, 1, 100, 0.5, LimitClamp, 20, nullptr, 0};
  CUDEdit field;
  field.CreateControls(&page, &zm, 2401, 0);
  // CreateControls writes the edit box's id back into the descriptor and keeps a pointer to the
  // descriptor itself.
  EXPECT_EQ(zm.controlId, 2401);
  EXPECT_EQ(field.descriptor(), &zm);

  // The spin takes the id after the edit box and the label is found under 0xFFFF. With no check
  // flag, the ids at +2 and +3 stay unused.
  EXPECT_EQ(platform::FindItem(&page, 2401), field.edit());
  EXPECT_EQ(platform::FindItem(&page, 2402), field.spin());
  EXPECT_EQ(platform::FindItem(&page, 0xFFFF), field.labelControl());
  EXPECT_EQ(platform::FindItem(&page, 2403), nullptr) << "no check box";
  EXPECT_EQ(platform::FindItem(&page, 2404), nullptr);
  EXPECT_EQ(field.check(), nullptr);

  // Corners by the grid rule: label (218, 2)-(238, 17), edit (240, 0)-(270, 19),
  // spin (271, 0)-(287, 19).
  EXPECT_EQ(field.labelControl()->geometry(), QRect(306, 5, 28, 31));
  EXPECT_EQ(field.edit()->geometry(), QRect(337, 1, 42, 39));
  EXPECT_EQ(field.spin()->geometry(), QRect(380, 1, 23, 39));
  EXPECT_EQ(field.grownBy(), 0) << "wide enough for \"100.0\" on this grid";

  EXPECT_EQ(field.labelControl()->text(), "zm");
  EXPECT_TRUE(field.labelControl()->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(field.edit()->alignment() & Qt::AlignRight);
  EXPECT_EQ(Text(field.edit()), "5.0");
  // Every control must be a direct child of the page, visible, and using the page's font.
  for (QWidget* control : {static_cast<QWidget*>(field.labelControl()),
                           static_cast<QWidget*>(field.edit()),
                           static_cast<QWidget*>(field.spin())}) {
    EXPECT_EQ(control->parentWidget(), &page);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->font(), page.font());
  }
  EXPECT_EQ(field.spin()->orientation(), Qt::Vertical);
}

// Before, a box as wide as its grid place scrolled a value too wide for it out of view: a zoom of
// 100 showed "00.0".
TEST_F(CUDEditTest, ABoxTooNarrowForTheWidestValueGrowsAndItsArrowsMoveAlong) {
  gridScaleX = 1.4;
  gridScaleY = 2.05;
  struct Case {
    const char* name;
    std::int32_t type;
    double step;
    std::int32_t min, max;
    double value;  // the widest, stored as the field's own type
    const char* text;
  };
  const Case cases[] = {
      {"year", kFieldInt, 1, 1900, 3000, 3000, "3000"},
      {"below zero", kFieldInt, 1, -86400, 0, -86400, "-86400"},
      {"zoom", kFieldFloat, 0.5, 1, 100, 100, "100.0"},
      {"decimals by the value", kFieldFloat, 0, 0, 1, 0.0002, "0.00020"},
      {"whole", kFieldFloatWhole, 0, 0, 6000, 6000, "6000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t whole = 0;
    float decimal = 0;
    void* value = c.type == kFieldInt ? static_cast<void*>(&whole) : &decimal;
    NumFieldDescriptor d = Field(c.type, c.step, value, c.min, c.max, LimitClamp);
    // A width of 10 grid units is too narrow for each row's widest value, so every row must grow.
    d.editWidth = 10;
    CUDEdit field;
    field.CreateControls(&page, &d, 2001, 0);
    // The widest value is stored after creation and then shown. It must appear whole, with its
    // first character not scrolled out of view.
    whole = static_cast<std::int32_t>(c.value);
    decimal = static_cast<float>(c.value);
    field.ShowValue();
    ASSERT_EQ(Text(field.edit()), c.text);
    EXPECT_EQ(nv4test::FirstCharacterShift(*field.edit()), 0);

    // Label (4, 6)-(24, 21) and the places of edit (26, 4)-(36, 23) and spin (37, 4)-(53, 23):
    // the box keeps its left edge and grows; the arrows keep their size and their gap to it.
    EXPECT_GT(field.grownBy(), 0);
    EXPECT_EQ(field.labelControl()->geometry(), QRect(6, 13, 28, 31));
    // The box grows by grownBy pixels from its left edge, and the spin's x moves by the same
    // amount, so the gap between them stays the same.
    EXPECT_EQ(field.edit()->geometry(), QRect(37, 9, 14 + field.grownBy(), 39));
    EXPECT_EQ(field.spin()->geometry(), QRect(53 + field.grownBy(), 9, 22, 39));
  }

  // A text field has no limits and no arrows: its box stays as the grid makes it.
  char name[16] = "Ondrejov Ondrej";
  NumFieldDescriptor d = Field(kFieldText, 0, name);
  d.editWidth = 10;
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  // A text field has no spin to keep beside the box, and its box is not widened.
  EXPECT_EQ(field.grownBy(), 0);
  EXPECT_EQ(field.edit()->geometry(), QRect(37, 9, 14, 39));
}

TEST_F(CUDEditTest, CheckBoxComesFirstAndOwnsTheFourthIdOfTheBlock) {
  gridScaleX = 1.75;
  gridScaleY = 1.625;
  std::int32_t v = 3;
  std::int32_t flag = 1;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  d.x = 10;
  d.y = 30;
  d.labelWidth = 25;
  d.checkFlag = &flag;
  d.index = 2;
  CUDEdit field;
  // Index 2 in base 2001 gives edit id 2011, spin 2012, and check box 2014, the fourth id of the
  // block.
  field.CreateControls(&page, &d, 2001, 2);
  EXPECT_EQ(d.controlId, 2011);
  EXPECT_EQ(platform::FindItem(&page, 2011), field.edit());
  EXPECT_EQ(platform::FindItem(&page, 2012), field.spin());
  EXPECT_EQ(platform::FindItem(&page, 2014), field.check());
  // Check (10, 32)-(25, 47), label (26, 32)-(51, 47), edit (53, 30)-(93, 49), spin
  // (94, 30)-(110, 49).
  EXPECT_EQ(field.check()->geometry(), QRect(18, 53, 27, 24));
  EXPECT_EQ(field.labelControl()->geometry(), QRect(46, 53, 44, 24));
  EXPECT_EQ(field.edit()->geometry(), QRect(94, 50, 70, 30));
  EXPECT_EQ(field.spin()->geometry(), QRect(165, 50, 28, 30));
  // The box starts checked because *checkFlag is 1, and it carries no text of its own.
  EXPECT_TRUE(field.check()->isChecked());
  EXPECT_TRUE(field.check()->text().isEmpty());

  // The field never reads the box back: a click is the page's to act on.
  page.Take();
  // The click lands inside the box: the page hears BN_CLICKED from id 2014, while the box's state
  // and the flag stay as they were.
  QTest::mouseClick(field.check(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(6, field.check()->height() / 2));
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(BN_CLICKED, 2014)}));
  EXPECT_TRUE(field.check()->isChecked());
  EXPECT_EQ(flag, 1);

  std::int32_t off = 0;
  d.checkFlag = &off;
  d.labelWidth = 0;
  CUDEdit second;
  // A second field with the same ids and index, but with the flag at 0 and a label width of 0.
  second.CreateControls(&page, &d, 2001, 2);
  EXPECT_FALSE(second.check()->isChecked());
  EXPECT_EQ(second.labelControl(), nullptr) << "label width 0: no label";
  // Without a label the edit box follows the check box directly: (26, 30)-(66, 49).
  EXPECT_EQ(second.edit()->x(), GridToPixels(26, 1.75));
}

TEST_F(CUDEditTest, TextFieldIsLeftAlignedWithNoSpin) {
  char name[16] = "abc";
  NumFieldDescriptor d = Field(kFieldText, 0, name);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  // A text field's box is not right-aligned, and no control exists at the spin id 2002.
  EXPECT_FALSE(field.edit()->alignment() & Qt::AlignRight);
  EXPECT_EQ(platform::FindItem(&page, 2002), nullptr);
}

// --- What the page hears ----------------------------------------------------------------------

TEST_F(CUDEditTest, EveryShowValueIsHeardOnceEvenWhenTheTextStays) {
  float zoom = 5.0f;
  NumFieldDescriptor d = Field(kFieldFloat, 0.5, &zoom, 1, 100, LimitClamp);
  CUDEdit field;
  field.CreateControls(&page, &d, 2401, 0);
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2401)}))
      << "creating shows the value";

  field.ShowValue();  // "5.0" again: Qt would say nothing
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2401)}));

  zoom = 7.5f;
  field.ShowValue();
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2401)}));
  EXPECT_EQ(Text(field.edit()), "7.5");

  // Stepping "7.5" up by 0.5 gives "8.0", shown and heard once.
  field.Step(0, 0);
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2401)}));
  EXPECT_EQ(Text(field.edit()), "8.0");

  zoom = 100.0f;
  field.ShowValue();
  page.Take();
  field.Step(0, 0);  // clamped: the text stays "100.0" and is still heard once
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2401)}));
}

TEST_F(CUDEditTest, ThePageCanReadTheValueWhileHearingTheChange) {
  float zoom = 5.0f;
  NumFieldDescriptor d = Field(kFieldFloat, 0.5, &zoom, 1, 100, LimitClamp);
  CUDEdit field;
  std::vector<int> changes;
  // Reading inside the notification stores each intermediate text. The hook is set before
  // creation, so the first show is heard as well.
  page.onCommand = [&](int code, int id) {
    if (code == EN_CHANGE && id == 2401) changes.push_back(field.ReadValue());
  };
  field.CreateControls(&page, &d, 2401, 0);
  field.edit()->setFocus();
  // Three backspaces from the end turn "5.0" into "5.", then "5", then an empty box. "5." and "5"
  // read as 5 (no change), while the empty box reads 0 (a change).
  for (int k = 0; k < 3; ++k) QTest::keyClick(field.edit(), Qt::Key_Backspace);
  QTest::keyClicks(field.edit(), "12");
  EXPECT_EQ(zoom, 12.0f);
  // "5.0" shown, then "5.", "5", "", "1", "12" typed.
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 0, 1, 1, 1}));
  // Cleared because the hook captures the local field by reference, while the page lives on in the
  // fixture after the field is gone.
  page.onCommand = nullptr;
}

TEST_F(CUDEditTest, EachKeystrokeIsHeardOnce) {
  std::int32_t v = 0;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  CUDEdit field;
  // Index 1 in base 2001 gives the edit box id 2006.
  field.CreateControls(&page, &d, 2001, 1);
  page.Take();
  field.edit()->setFocus();
  // Selecting all lets the first key replace "0", so typing "123" produces three texts and three
  // notifications.
  field.edit()->selectAll();
  QTest::keyClicks(field.edit(), "123");
  EXPECT_EQ(page.Take(), (std::vector<Heard>(3, Command(EN_CHANGE, 2006))));
  QTest::keyClick(field.edit(), Qt::Key_Backspace);
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Command(EN_CHANGE, 2006)}));
  QTest::keyClick(field.edit(), Qt::Key_Left);
  EXPECT_TRUE(page.Take().empty()) << "moving the caret changes nothing";
  EXPECT_EQ(Text(field.edit()), "12");
  EXPECT_EQ(v, 0) << "the field reads only when the page asks";
}

TEST_F(CUDEditTest, ArrowClicksReachThePageWithTheirPosition) {
  std::int32_t v = 5;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v, 1, 12, LimitWrap, -1);
  CUDEdit field;
  // Index 3 gives edit id 2016 and spin id 2017.
  field.CreateControls(&page, &d, 2001, 3);
  page.Take();
  SpinArrows* spin = field.spin();
  // Two pixels from the top hits the up arrow (position 0), and three pixels from the bottom hits
  // the down arrow (position 1).
  ClickAt(spin, QPoint(spin->width() / 2, 2));
  ClickAt(spin, QPoint(spin->width() / 2, spin->height() - 3));
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Scroll(0, 2017), Scroll(1, 2017)}));
  EXPECT_EQ(v, 5) << "the field does not step on its own";
  EXPECT_EQ(Text(field.edit()), "5");
}

// Before, Tab from an edit box landed on its own arrows, and the arrow keys stepped them.
TEST_F(CUDEditTest, TabGoesFromEditBoxToEditBoxAndTheArrowsTakeNoKeys) {
  std::int32_t a = 5, b = 7;
  NumFieldDescriptor da = Field(kFieldInt, 1, &a);
  NumFieldDescriptor db = Field(kFieldInt, 1, &b);
  db.y = 40;
  CUDEdit first, second;
  first.CreateControls(&page, &da, 2001, 0);
  second.CreateControls(&page, &db, 2001, 1);
  // The arrows take no focus, so Tab passes over them.
  EXPECT_EQ(first.spin()->focusPolicy(), Qt::NoFocus);
  // Activating the window and processing events lets the focus request take effect before any key
  // is sent.
  page.activateWindow();
  first.edit()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(first.edit()->hasFocus());
  QTest::keyClick(first.edit(), Qt::Key_Tab);
  EXPECT_TRUE(second.edit()->hasFocus()) << "focus on "
                                         << (QApplication::focusWidget()
                                                 ? QApplication::focusWidget()->metaObject()->className()
                                                 : "nothing");
  page.Take();
  // A click on an arrow leaves the focus where the user typed; Up there steps nothing.
  ClickAt(first.spin(), QPoint(4, 2));
  EXPECT_TRUE(second.edit()->hasFocus());
  QTest::keyClick(second.edit(), Qt::Key_Up);
  EXPECT_EQ(page.Take(), (std::vector<Heard>{Scroll(0, 2002)}));
}

TEST_F(CUDEditTest, LabelSitsAtTheTopLeftOfItsRectangle) {
  std::int32_t v = 5;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  EXPECT_EQ(field.labelControl()->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(CUDEditTest, DisabledFieldKeepsLabelAndCheckBoxEnabled) {
  std::int32_t v = 5;
  std::int32_t flag = 0;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  d.checkFlag = &flag;
  CUDEdit field;
  field.CreateControls(&page, &d, 2001, 0);
  // Enable(0) turns off only the edit box and its arrows; the label and check box stay enabled.
  field.Enable(0);
  EXPECT_FALSE(field.edit()->isEnabled());
  EXPECT_FALSE(field.spin()->isEnabled());
  EXPECT_TRUE(field.labelControl()->isEnabled());
  EXPECT_TRUE(field.check()->isEnabled());
  page.Take();
  // A click on the disabled arrows produces no scroll at all.
  ClickAt(field.spin(), QPoint(4, 2));
  EXPECT_TRUE(page.Take().empty());
  field.Enable(1);
  EXPECT_TRUE(field.edit()->isEnabled());
  EXPECT_TRUE(field.spin()->isEnabled());
}

TEST_F(CUDEditTest, APageThatHearsNothingStillGetsAWorkingField) {
  // A bare QWidget does not implement CommandTarget, so the field's notifications have no
  // listener.
  QWidget plain;
  plain.resize(300, 80);
  std::int32_t v = 4;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v, 1, 5, LimitClamp);
  CUDEdit field;
  field.CreateControls(&plain, &d, 2001, 0);
  EXPECT_EQ(Text(field.edit()), "4");
  field.spin()->Click(ArrowDirection::kUpOrRight);  // nobody listens
  // 4 up gives 5. The second step is clamped at max 5, so v stays 5, and neither step reports a
  // carry.
  EXPECT_EQ(field.Step(0, 0), -1);
  EXPECT_EQ(field.Step(0, 0), -1);
  EXPECT_EQ(v, 5);
  field.edit()->setText("2");
  EXPECT_EQ(field.ReadValue(), 1);
  EXPECT_EQ(v, 2);
}

TEST_F(CUDEditTest, ControlsGoWithTheField) {
  std::int32_t v = 1;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  {
    CUDEdit field;
    field.CreateControls(&page, &d, 2001, 0);
    ASSERT_NE(platform::FindItem(&page, 2001), nullptr);
  }
  // Destroying the field removed its edit box, spin and label from the page.
  EXPECT_EQ(platform::FindItem(&page, 2001), nullptr);
  EXPECT_EQ(platform::FindItem(&page, 2002), nullptr);
  EXPECT_EQ(platform::FindItem(&page, 0xFFFF), nullptr);
  EXPECT_EQ(d.controlId, 2001) << "the descriptor keeps the last id";
}

TEST_F(CUDEditTest, FieldOutlivingItsPageIsHarmless) {
  std::int32_t v = 1;
  NumFieldDescriptor d = Field(kFieldInt, 1, &v);
  CUDEdit field;
  {
    RecordingPage shortLived;
    field.CreateControls(&shortLived, &d, 2001, 0);
  }
  // The controls died with their page, and the field's edit pointer now reads null. Every later
  // call must do nothing and return its neutral value: 0 from ReadValue, -1 from Step.
  EXPECT_EQ(field.edit(), nullptr);
  field.ShowValue();
  EXPECT_EQ(field.ReadValue(), 0);
  EXPECT_EQ(field.Step(0, 0), -1);
  field.Enable(0);
}

// A person looks at a row of fields as the Main page will show them.
TEST_F(CUDEditTest, ScreenshotOfAFewFields) {
  gridScaleX = 1.75;
  gridScaleY = 1.625;
  std::int32_t year = 2007, month = 12;
  float zoom = 5.0f, dt = 0.25f;
  char name[16] = "Ondrejov";
  std::int32_t flag = 1;
  NumFieldDescriptor ds[] = {
      Field(kFieldInt, 1, &year, 1900, 3000, LimitClamp),
      Field(kFieldInt, 1, &month, 1, 12, LimitWrap),
      Field(kFieldFloat, 0.5, &zoom, 1, 100, LimitClamp),
      Field(kFieldFloat, 0, &dt),
      Field(kFieldText, 0, name),
  };
  const char* labels[] = {"year", "mon", "zm", "dT", "site"};
  CUDEdit fields[5];
  for (int k = 0; k < 5; ++k) {
    // Three fields per row, 110 grid units apart, with rows 26 units apart. The fourth field gets
    // a check box, and the second is shown disabled.
    ds[k].x = 4 + (k % 3) * 110;
    ds[k].y = 4 + (k / 3) * 26;
    std::strcpy(ds[k].label, labels[k]);
    ds[k].labelWidth = 24;
    ds[k].editWidth = 50;
    if (k == 3) ds[k].checkFlag = &flag;
    fields[k].CreateControls(&page, &ds[k], 2001, k);
  }
  fields[1].Enable(0);
  // The page is sized in grid units through the current scale, so every field fits in the image.
  page.resize(GridToPixels(340, gridScaleX), GridToPixels(60, gridScaleY));
  QApplication::processEvents();
  // The grab is saved as a PNG in the build directory for a person to look at; only a failed grab
  // or save fails the test.
  const QImage shot = page.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  const std::string path = std::string(NV4_BINARY_DIR) + "/ulib_ui_cu_dedit_fields.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
}

}  // namespace
