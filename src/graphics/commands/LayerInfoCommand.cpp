// LAYER_INFO: stores one property of a layer into a script variable. The first
// selector present in a fixed priority order decides what is read; a missing layer
// stores the zero of the variable's kind.
#include <algorithm>
#include <array>
#include <variant>

#include "app/Engine.h"
#include "graphics/commands/DisplayedPixels.h"
#include "graphics/commands/LayerCommandSupport.h"
#include "graphics/commands/LayerCommands.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"

namespace vx::script::commands {

namespace {

using namespace layer_commands;

constexpr auto kLayerInfo = command("LAYER_INFO");
constexpr std::string_view kCommandName = kLayerInfo.row().name;

// The LAYER_INFO parameters the handler reads.
enum Param : int {
  kName = kLayerInfo.param("name"),
  kIndex = kLayerInfo.param("index"),
  kExists = kLayerInfo.param("exists"),
  kVisible = kLayerInfo.param("visible"),
  kAlpha = kLayerInfo.param("alpha"),
  kX = kLayerInfo.param("x"),
  kY = kLayerInfo.param("y"),
  kOrder = kLayerInfo.param("order"),
  kMaskProgress = kLayerInfo.param("mask_progress"),
  kMaskName = kLayerInfo.param("mask_name"),
  kMaskSoftness = kLayerInfo.param("mask_softness"),
  kBlend = kLayerInfo.param("blend"),
  kWidth = kLayerInfo.param("width"),
  kHeight = kLayerInfo.param("height"),
  kZoomX = kLayerInfo.param("zoom_x"),
  kZoomY = kLayerInfo.param("zoom_y"),
  kSetOffsetX = kLayerInfo.param("set_offset_x"),
  kSetOffsetY = kLayerInfo.param("set_offset_y"),
  kSetOffsetZ = kLayerInfo.param("set_offset_z"),
  kTextureState = kLayerInfo.param("texture_state"),
  kScreenColour = kLayerInfo.param("screen_colour"),
  kScreenAlpha = kLayerInfo.param("screen_alpha"),
  kScreenPixel = kLayerInfo.param("screen_pixel"),
  kColourAt = kLayerInfo.param("colour_at"),
  kOpaqueBounds = kLayerInfo.param("opaque_bounds"),
  kUserA = kLayerInfo.param("user_a"),
  kUserB = kLayerInfo.param("user_b"),
  kFindUser = kLayerInfo.param("find_user"),
  kChildCount = kLayerInfo.param("child_count"),
  kChildName = kLayerInfo.param("child_name"),
  kChildIsSet = kLayerInfo.param("child_is_set"),
  kPosition = kLayerInfo.param("position"),
  kResult = kLayerInfo.param("result"),
  kPointX = kLayerInfo.param("point_x"),
  kPointY = kLayerInfo.param("point_y"),
};

// The selectors by priority: the first one given wins. find_user comes before the
// user values because it takes them as its arguments.
constexpr std::array kSelectorPriority{
    kExists,      kVisible,    kAlpha,      kMaskProgress, kMaskName,    kMaskSoftness, kX,
    kY,           kOrder,      kBlend,      kWidth,        kHeight,      kZoomX,        kZoomY,
    kSetOffsetX,  kSetOffsetY, kSetOffsetZ, kTextureState, kFindUser,    kUserA,        kUserB,
    kChildCount,  kChildName,  kChildIsSet, kScreenColour, kScreenAlpha, kScreenPixel,  kColourAt,
    kOpaqueBounds};
static_assert(kSelectorPriority.size() == 29);

constexpr int64_t kNone = -1;

using InfoValue = std::variant<int64_t, std::string>;

// The child at position n counted from the top (1 = the one drawn last).
const ObjectNode* childFromTop(const ObjectNode& set, int64_t n) {
  if (n < 1 || n > set.childCount) return nullptr;
  return ObjectTree::kthChild(set, static_cast<int64_t>(set.childCount) - n + 1);
}

class InfoQuery {
 public:
  InfoQuery(Engine& e, ObjectNode& node)
      : e_(e), a_(e.script.args), node_(node), layer_(*layerOf(&node)) {}

  // The value of the selector; false after a reported message.
  bool read(int selector, InfoValue& out);

 private:
  int64_t findUser() const;
  int64_t screenValue(int selector) const;
  int64_t opaqueBounds() const;
  int64_t colourAt(int x, int y) const;
  const LayerSurface* displayed() const;

  Engine& e_;
  ArgumentBinder& a_;
  const ObjectNode& node_;
  Layer& layer_;
};

bool InfoQuery::read(int selector, InfoValue& out) {
  const Layer& l = layer_;
  switch (selector) {
    case kExists:
      out = int64_t{1};
      break;
    case kVisible:
      out = int64_t{l.visible};
      break;
    case kAlpha:
      out = int64_t{l.alpha};
      break;
    case kMaskProgress:
      out = int64_t{l.maskProgress};
      break;
    case kMaskName:
      out = l.maskName;
      break;
    case kMaskSoftness:
      out = int64_t{l.maskSoftness};
      break;
    case kX:
      out = l.x;
      break;
    case kY:
      out = l.y;
      break;
    case kOrder:
      out = node_.orderKey;
      break;
    case kBlend:
      out = int64_t{l.blend};
      break;
    case kWidth:
      out = int64_t{l.width};
      break;
    case kHeight:
      out = int64_t{l.height};
      break;
    case kZoomX:
      out = l.zoomX;
      break;
    case kZoomY:
      out = l.zoomY;
      break;
    case kSetOffsetX:
      out = l.setOffsetX;
      break;
    case kSetOffsetY:
      out = l.setOffsetY;
      break;
    case kSetOffsetZ:
      out = l.setOffsetZ;
      break;
    case kTextureState:
      out = int64_t{l.textureState};
      break;
    case kFindUser:
      out = findUser();
      break;
    case kUserA:
      out = l.userA;
      break;
    case kUserB:
      out = l.userB;
      break;
    case kChildCount:
      out = int64_t{node_.childCount};
      break;
    case kChildName: {
      const ObjectNode* child = childFromTop(node_, a_.value(kPosition));
      out = child ? child->name : std::string();
      break;
    }
    case kChildIsSet: {
      const ObjectNode* child = childFromTop(node_, a_.value(kPosition));
      out = int64_t{child && child->isSet};
      break;
    }
    case kScreenColour:
    case kScreenAlpha:
    case kScreenPixel:
      out = screenValue(selector);
      break;
    case kColourAt: {
      for (int p : {kPointX, kPointY})
        if (!a_.has(p)) {
          e_.script.reportError(
              msg::kPixelQueryWithoutPoint,
              {std::string(kCommandName),
               std::string(e_.script.commands.parameterName(kLayerInfo.slot, p))});
          return false;
        }
      const int64_t x = a_.value(kPointX), y = a_.value(kPointY);
      out = (x < 0 || y < 0 || x >= l.width || y >= l.height)
                ? kNone
                : colourAt(static_cast<int>(x), static_cast<int>(y));
      break;
    }
    case kOpaqueBounds:
      out = opaqueBounds();
      break;
    default:
      out = int64_t{0};
      break;
  }
  return true;
}

// Position from the top of the first child whose user values match.
int64_t InfoQuery::findUser() const {
  const int64_t wantA = a_.value(kUserA);
  const bool checkB = a_.has(kUserB);
  const int64_t wantB = a_.value(kUserB);
  const int64_t first = std::max<int64_t>(1, a_.value(kPosition, 1));
  int64_t position = 0;
  for (const ObjectNode* c = node_.lastChild; c; c = c->previous) {
    if (++position < first) continue;
    const Layer* child = layerOf(c);
    if (child && child->userA == wantA && (!checkB || child->userB == wantB)) return position;
  }
  return kNone;
}

// The pixels as the layer shows them now: toned even before its first frame made the
// toned copy. Null also after a failure to make that copy, which is reported (and
// ends the command through the abort flag).
const LayerSurface* InfoQuery::displayed() const {
  return graphics::displayedPixels(e_, layer_).value_or(nullptr);
}

int64_t InfoQuery::colourAt(int x, int y) const {
  const LayerSurface* pixels = displayed();
  if (!pixels || x >= pixels->width() || y >= pixels->height()) return kNone;
  return pixels->argb(x, y) & 0xFFFFFF;
}

// The layer's pixel under a point of a window: the point moves into the layer's
// pixels through the positions of the layer and of every ancestor set.
int64_t InfoQuery::screenValue(int selector) const {
  const int windowNumber =
      static_cast<int>(std::clamp<int64_t>(a_.value(selector), 0, GameWindows::kCount - 1));
  const GameWindow& window = e_.windows[windowNumber];
  // Without a point, the mouse as the last input poll placed it in game pixels.
  const input::WindowMouse& mouse = e_.input.mouse(windowNumber);
  int64_t x = a_.value(kPointX, mouse.x), y = a_.value(kPointY, mouse.y);
  if (x < 0 || y < 0 || x >= window.logicalWidth || y >= window.logicalHeight) return kNone;
  for (const ObjectNode* n = &node_; n->parent; n = n->parent) {
    const Layer* at = layerOf(n);
    if (!at) break;
    x -= at->x;
    y -= at->y;
  }
  const LayerSurface* pixels = displayed();
  if (!pixels || x < 0 || y < 0 || x >= layer_.width || y >= layer_.height ||
      x >= pixels->width() || y >= pixels->height())
    return kNone;
  const uint32_t argb = pixels->argb(static_cast<int>(x), static_cast<int>(y));
  switch (selector) {
    case kScreenColour:
      return argb & 0xFFFFFF;
    case kScreenAlpha:
      return argb >> 24;
    default:
      return static_cast<int32_t>(argb);  // alpha in the sign: opaque white reads as -1
  }
}

// The outermost row or column holding a pixel whose alpha exceeds the threshold.
int64_t InfoQuery::opaqueBounds() const {
  const int64_t side = a_.value(kPointX);
  if (side < 1 || side > 4) return 0;
  const int64_t threshold = a_.value(kPointY);
  const LayerSurface* pixels = displayed();
  if (!pixels) return kNone;
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < pixels->height(); ++y) {
    const uint8_t* row = pixels->row(y);
    for (int x = 0; x < pixels->width(); ++x) {
      if (row[x * 4 + 3] <= threshold) continue;
      if (top < 0) top = y;
      bottom = y;
      if (left < 0 || x < left) left = x;
      if (x > right) right = x;
    }
  }
  const int bounds[] = {top, bottom, left, right};
  return bounds[side - 1];
}

}  // namespace

int8_t layerInfo(Engine& e) {
  ScriptMachine& m = e.script;
  ArgumentBinder& a = m.args;
  if (a.bind(kLayerInfo.slot) != 0) return -1;
  const std::optional<int64_t> index =
      a.has(kIndex) ? std::optional<int64_t>(a.value(kIndex)) : std::nullopt;
  FoundLayer found;
  if (!findLayer(e, nameWithIndex(a.text(kName), index), found)) return -1;
  const VariableReference destination = a.destination(kResult);
  if (!layerOf(found.node)) {
    m.storeEmpty(destination);
    return m.engineAborted() ? -1 : 0;
  }
  int selector = 0;
  for (int candidate : kSelectorPriority)
    if (a.has(candidate)) {
      selector = candidate;
      break;
    }
  if (selector == 0) {
    m.storeEmpty(destination);
    return m.engineAborted() ? -1 : 0;
  }
  InfoValue value;
  if (!InfoQuery(e, *found.node).read(selector, value)) return -1;
  if (const int64_t* number = std::get_if<int64_t>(&value)) {
    m.storeNumber(destination, *number);
  } else {
    // Names go only into text variables; a number variable is left as it is.
    const Variable* variable = m.variables.find(destination.variable);
    if (variable && variable->kind == kKindString)
      m.storeText(destination, std::get<std::string>(value));
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::script::commands
