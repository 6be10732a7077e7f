/*
 * Handlers for the TEXT_STYLE and TEXT_INFO script commands. textStyle binds its arguments and
 * picks a style slot, by default the current one. editStyle then sets the face and the bounded
 * properties and calls slotSet. textInfo stores one number or one text in the destination
 * variable, taken from the text-state record, the font list, or a measurement with the current
 * slot's style. Both handlers turn 1-based face positions into list indexes through
 * faceByPosition, and both read e.text.currentSlot, which textStyle resets to 0 on every call.
 */
#include "graphics/commands/TextStyleCommands.h"

#include <string>
#include <variant>

#include "app/Engine.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/text/FontList.h"
#include "messages/MessageNumbers.h"

namespace vx::graphics {

namespace {

constexpr auto kTextStyle = script::command("TEXT_STYLE"), kTextInfo = script::command("TEXT_INFO");
constexpr int kTextStyleSlot = kTextStyle.slot;
constexpr int kTextInfoSlot = kTextInfo.slot;

// The face of a 1-based list position given by `argument`, as list index; -1 after
// message 101010 (below 1) or 101240 (past the list).
int faceByPosition(Engine& e, int slot, int argument, int64_t position) {
  // With 3 faces, position 3 gives index 2, and position 4 reports message kFaceAboveList with the
  // values 4 and 3.
  const int64_t count = static_cast<int64_t>(e.text.faces().size());
  const std::string command(e.script.commands.name(slot));
  const std::string name(e.script.commands.parameterName(slot, argument));
  if (position < 1) {
    e.script.reportError(msg::kValueBelowMinimum, {command, name, position, int64_t{1}});
    return -1;
  }
  if (position > count) {
    e.script.reportError(msg::kFaceAboveList, {command, name, position, count});
    return -1;
  }
  return static_cast<int>(position - 1);
}

// TEXT_STYLE's bounded properties: argument, field, bounds of the operators.
struct StyleProperty {
  // The argument's index in TEXT_STYLE's parameter table.
  int argument;
  // A pointer to member, so one loop can edit every field.
  int64_t text::TextStyle::*field;
  // Antialias has no bounds, so applyBounded gets nullopt for it.
  std::optional<ValueBounds> bounds;
};

// For each argument present, applyBounded combines the field's current value with the argument
// through its assignment operator, within the bounds.
const StyleProperty kStyleProperties[] = {
    {kTextStyle.param("antialias"), &text::TextStyle::antialias, std::nullopt},
    {kTextStyle.param("colour"), &text::TextStyle::colour, ValueBounds{0, 0xFFFFFF}},
    {kTextStyle.param("colour2"), &text::TextStyle::colour2, ValueBounds{0, 0xFFFFFF}},
    {kTextStyle.param("gradient"), &text::TextStyle::gradient, ValueBounds{0, 8}},
    {kTextStyle.param("direction"), &text::TextStyle::direction, ValueBounds{0, 8}},
    {kTextStyle.param("cell_fill"), &text::TextStyle::cellFill, ValueBounds{0, 1}},
    {kTextStyle.param("size"), &text::TextStyle::size, ValueBounds{0, 256}},
    {kTextStyle.param("line_height"), &text::TextStyle::lineHeight, ValueBounds{0, 256}},
    {kTextStyle.param("bold"), &text::TextStyle::bold, ValueBounds{0, 1}},
};

int8_t editStyle(Engine& e, int slotNumber) {
  script::ArgumentBinder& a = e.script.args;
  text::TextStyle& style = e.text.slot(slotNumber);
  constexpr int kFaceIndex = kTextStyle.param("face_index"),
                kFaceName = kTextStyle.param("face_name");
  // The index is applied before the name, so when both are given, a name that is found wins. A bad
  // index returns before any property is edited. A name that is not found leaves the face
  // unchanged and reports nothing.
  if (a.has(kFaceIndex)) {
    const int face = faceByPosition(e, kTextStyleSlot, kFaceIndex, a.value(kFaceIndex));
    if (face < 0) return -1;
    style.face = face;
  }
  if (a.has(kFaceName)) {
    if (int face = text::findFace(e.text.faces(), a.text(kFaceName)); face >= 0) style.face = face;
  }
  for (const StyleProperty& p : kStyleProperties)
    if (a.has(p.argument))
      style.*p.field = applyBounded(layer_commands::operatorOf(a.assignOperator(p.argument)),
                                    style.*p.field, a.value(p.argument), p.bounds);
  // Called once, after every field is written.
  e.text.slotSet(slotNumber);
  return 0;
}

}  // namespace

int8_t textStyle(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kTextStyleSlot) != 0) return -1;
  constexpr int kSlot = kTextStyle.param("slot");
  // When the slot argument is absent, the current slot is edited.
  const int64_t slotNumber = a.value(kSlot, e.text.currentSlot);
  int8_t result = 0;
  // Only eight slots exist: another number is refused rather than written past them.
  if (slotNumber < 0 || slotNumber >= text::kStyleSlots) {
    e.script.reportError(msg::kValueOutOfBounds,
                         {std::string(e.script.commands.name(kTextStyleSlot)),
                          std::string(e.script.commands.parameterName(kTextStyleSlot, kSlot)),
                          slotNumber, int64_t{0}, int64_t{text::kStyleSlots - 1}});
    result = -1;
  } else {
    result = editStyle(e, static_cast<int>(slotNumber));
  }
  // This runs even when the slot was refused, so a slot chosen earlier lasts only until the next
  // TEXT_STYLE.
  e.text.currentSlot = 0;
  return result;
}

int8_t textInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kTextInfoSlot) != 0) return -1;
  constexpr int kFace = kTextInfo.param("face"), kFaceName = kTextInfo.param("face_name"),
                kAntialias = kTextInfo.param("antialias"), kColour = kTextInfo.param("colour"),
                kColour2 = kTextInfo.param("colour2"), kGradient = kTextInfo.param("gradient"),
                kDirection = kTextInfo.param("direction"), kCellFill = kTextInfo.param("cell_fill"),
                kSize = kTextInfo.param("size"), kLineHeight = kTextInfo.param("line_height"),
                kBold = kTextInfo.param("bold"), kFaceCount = kTextInfo.param("face_count"),
                kReserved = kTextInfo.param("reserved"), kFaceFlag = kTextInfo.param("face_flag"),
                kTextWidth = kTextInfo.param("text_width"),
                kTextHeight = kTextInfo.param("text_height"), kText = kTextInfo.param("text"),
                kResult = kTextInfo.param("result");
  const text::TextState& state = e.text.state();
  // The nine state selectors, in the order they are tried.
  const std::pair<int, int64_t> stateValues[] = {
      {kAntialias, state.antialias}, {kColour, state.colour},         {kColour2, state.colour2},
      {kGradient, state.gradient},   {kDirection, state.direction},   {kCellFill, state.cellFill},
      {kSize, state.size},           {kLineHeight, state.lineHeight}, {kBold, state.bold},
  };
  const script::VariableReference result = a.destination(kResult);
  std::variant<int64_t, std::string> value = int64_t{0};
  bool chosen = false;
  // The first state selector present wins, and any later ones are ignored.
  for (auto [selector, v] : stateValues)
    if (!chosen && a.has(selector)) {
      value = v;
      chosen = true;
    }
  // The face a name or flag query reads: argument 0's 1-based position, by default
  // the current slot's face.
  auto queriedFace = [&]() {
    // The default adds 1 because faceByPosition takes a 1-based position: face index 0 becomes
    // position 1, which maps back to index 0.
    return faceByPosition(e, kTextInfoSlot, kFace,
                          a.value(kFace, e.text.slot(e.text.currentSlot).face + 1));
  };
  const text::TextStyle& style = e.text.slot(e.text.currentSlot);
  // A chosen state value skips every query below.
  if (chosen) {
  } else if (a.has(kFaceCount)) {
    // Only the value 1 yields the face count; any other value stores 0.
    value = a.value(kFaceCount) == 1 ? static_cast<int64_t>(e.text.faces().size()) : 0;
  } else if (a.has(kReserved)) {
    value = int64_t{0};
  } else if (a.has(kTextWidth)) {
    value = e.text.measure(style, a.text(kText)).width;
  } else if (a.has(kTextHeight)) {
    value = e.text.measure(style, a.text(kText)).height;
  } else if (a.has(kFaceName)) {
    // A face_name or face_flag query whose value is not 1 stores the number 0.
    if (a.value(kFaceName) == 1) {
      const int face = queriedFace();
      // A bad position has already been reported, and nothing is stored.
      if (face < 0) return -1;
      value = e.text.faces()[static_cast<size_t>(face)].name;
    }
  } else if (a.has(kFaceFlag)) {
    if (a.value(kFaceFlag) == 1) {
      const int face = queriedFace();
      if (face < 0) return -1;
      value = int64_t{e.text.faces()[static_cast<size_t>(face)].script};
    }
  }
  // Only a face-name query stores text. Everything else stores a number, including 0 when no
  // selector matched.
  if (const std::string* s = std::get_if<std::string>(&value))
    m.storeText(result, *s);
  else
    m.storeNumber(result, std::get<int64_t>(value));
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::graphics
