#pragma once
// What a line edit shows of its text, told by the box itself rather than by the sums that lay it
// out, for the tests of the boxes that must show a value whole.

#include <QImage>
#include <QLineEdit>
#include <QVariant>

namespace nv4test {

// Where the first character of the box's text stands against where a box of the same kind with
// room to spare puts it, in pixels from the right edge: 0 when the box shows the text whole;
// otherwise the box has scrolled the text to keep the caret, at its end, in view. Painting lays
// the text out as it is seen; the caret's place before the first character then tells where
// that character stands. The caret is left at the end, where a field puts it.
inline int FirstCharacterShift(QLineEdit& edit) {
  auto firstFromRight = [](QLineEdit& box) {
    box.setCursorPosition(static_cast<int>(box.text().size()));
    QImage picture(box.size(), QImage::Format_RGB32);
    box.render(&picture);
    box.setCursorPosition(0);
    const int first = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    box.setCursorPosition(static_cast<int>(box.text().size()));
    return box.width() - first;
  };
  QLineEdit roomy(edit.parentWidget());
  roomy.setFont(edit.font());
  roomy.setAlignment(edit.alignment());
  roomy.setTextMargins(edit.textMargins());
  roomy.setGeometry(edit.x(), edit.y(), edit.width() + 200, edit.height());
  roomy.setText(edit.text());
  return firstFromRight(edit) - firstFromRight(roomy);
}

}  // namespace nv4test
