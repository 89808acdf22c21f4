/*
 * Turns key presses in a line edit into sending, recalling sent lines and completing names. The
 * event filter sees each key before the box does, asks ActionFor what it means under the choices
 * read at that moment, and then runs a hook or puts new text in the box. Returning true keeps the
 * key from the box; returning false lets the box handle it as usual.
 */
#include "chatview/InputKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace chatview {

KeyAction ActionFor(int key, Qt::KeyboardModifiers modifiers, InputChoices choices) {
  // Shift is left out of this test, so Shift+Enter still counts as Enter, while Shift with Up,
  // Down or Tab passes through below.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return KeyAction::Pass;
  const bool shifted = modifiers & Qt::ShiftModifier;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return choices.enterSends ? KeyAction::Send : KeyAction::Hint;
    case Qt::Key_Up:
      return choices.recallAndComplete && !shifted ? KeyAction::Older : KeyAction::Pass;
    case Qt::Key_Down:
      return choices.recallAndComplete && !shifted ? KeyAction::Newer : KeyAction::Pass;
    case Qt::Key_Tab:
      return choices.recallAndComplete && !shifted ? KeyAction::Complete : KeyAction::Pass;
    default:
      return KeyAction::Pass;
  }
}

InputKeys::InputKeys(QLineEdit& box, InputMemory& memory, Hooks hooks)
    : QObject(&box), box_(box), memory_(memory), hooks_(std::move(hooks)) {
  box.installEventFilter(this);
}

bool InputKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  switch (ActionFor(key->key(), key->modifiers(), hooks_.choices())) {
    case KeyAction::Pass:
      return false;
    case KeyAction::Send:
      hooks_.send();
      return true;
    case KeyAction::Hint:
      if (!memory_.hintShown) {
        memory_.hintShown = true;
        hooks_.hint();
      }
      // The key still reaches the box, whose own handling of Enter goes on after the hint.
      return false;
    case KeyAction::Older:
      if (const auto line = memory_.sent.Older(box_.text())) show(*line, int(line->size()));
      return true;
    case KeyAction::Newer:
      if (const auto line = memory_.sent.Newer()) show(*line, int(line->size()));
      return true;
    case KeyAction::Complete:
      if (const auto edit = completion_.Complete(box_.text(), box_.cursorPosition(), hooks_.names()))
        show(edit->text, edit->caret);
      return true;  // Tab stays in the box while completing is chosen
  }
  return false;
}

// As if typed: the user can undo it.
void InputKeys::show(const QString& text, int caret) {
  // Inserting over the selection keeps the undo history, which setText() would clear.
  box_.selectAll();
  box_.insert(text);
  box_.setCursorPosition(caret);
}

}  // namespace chatview
