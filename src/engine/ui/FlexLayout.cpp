/*
 * Computes the rectangles of a branch with a flexbox algorithm in which NaN stands for an open
 * size. Layout resolves the styles, then a Pass places the root and works down: LayoutChildren
 * calls Content, Content calls Flex, and Flex sizes and places the children and calls
 * LayoutChildren on them. Measuring takes the same road without a box and moves nothing, so a size
 * can be asked for before positions are known. The Pass also remembers the old rectangles, from
 * which the list of changes is made.
 */
#include "engine/ui/FlexLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/ui/StyleResolver.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Tolerance for float rounding, used when breaking lines and when deciding whether a limit really
// changed a size.
constexpr float kEpsilon = 1e-3f;

bool Known(float v) { return !std::isnan(v); }
// NaN is unequal to itself, so a plain comparison would miss cache entries with open sizes.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool SameRect(const Rect& a, const Rect& b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}

// What a size handed to Measure means: no constraint (the size is then NaN), a fixed size, or an
// upper bound.
enum class Mode { Undefined, Exactly, AtMost };

struct Edges {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

struct Box {
  Edges margin, border, padding;
  float PaddingBorderH() const { return border.Horizontal() + padding.Horizontal(); }
  float PaddingBorderV() const { return border.Vertical() + padding.Vertical(); }
};

float ZeroIfUnknown(float v) { return Known(v) ? v : 0.0f; }

// Margins and paddings on all four sides resolve against the owner's width, the vertical ones too:
// a top padding of 10% in an owner 200 wide is 20. An edge that cannot be resolved counts as 0.
Box ResolveBox(const ComputedStyle& s, float ownerWidth) {
  Box b;
  auto edge = [&](const Length& l) { return l.IsValue() ? ZeroIfUnknown(l.Resolve(ownerWidth)) : 0.0f; };
  b.margin = {edge(s.marginLeft), edge(s.marginTop), edge(s.marginRight), edge(s.marginBottom)};
  b.padding = {edge(s.paddingLeft), edge(s.paddingTop), edge(s.paddingRight), edge(s.paddingBottom)};
  auto width = [](float w) { return Known(w) && w > 0 ? w : 0.0f; };
  b.border = {width(s.borderLeftWidth), width(s.borderTopWidth), width(s.borderRightWidth),
              width(s.borderBottomWidth)};
  return b;
}

float ResolveSize(const Length& l, float owner) { return l.IsValue() ? l.Resolve(owner) : kNaN; }
// A minimum that is not set or cannot be resolved becomes 0 and such a maximum infinity, so Clamp
// needs no special case.
float ResolveMin(const Length& l, float owner) {
  float v = ResolveSize(l, owner);
  return Known(v) ? v : 0.0f;
}
float ResolveMax(const Length& l, float owner) {
  float v = ResolveSize(l, owner);
  return Known(v) ? v : kInf;
}
// The minimum wins over a smaller maximum: Clamp(70, 80, 60) goes to 60 and then to 80.
float Clamp(float v, float min, float max) { return std::max(min, std::min(v, max)); }

// One answer of Measure with the constraints it was asked under. Each of them can change the size,
// so a hit needs them all to match.
struct CacheEntry {
  Mode wMode, hMode;
  float w, h, ownerW, ownerH;
  Vector2 result;
};

// The state of one layout run. Cached sizes hold only for the styles and content they were
// measured with, so each Layout call makes a new Pass.
class Pass {
 public:
  void Run(VisualElement& root, float width, float height) {
    Place(root, 0, 0, width, height);
    // The Place above has already noted the root's old rectangle, so zeroing it here still reports
    // the right change.
    if (root.GetComputedStyleUnchecked().display == DisplayStyle::None) {
      ZeroBranch(root);
      return;
    }
    LayoutChildren(root, width, height, width);
  }

  // Compares the rectangle from before the run with the present one, so an element that ends where
  // it began is left out. The result has the arbitrary order of the hash map.
  std::vector<FlexLayout::Change> Changes() {
    std::vector<FlexLayout::Change> changes;
    for (auto& [element, old] : touched_) {
      if (!SameRect(old, element->Layout())) changes.push_back({element->shared_from_this(), old});
    }
    return changes;
  }

 private:
  // A child in the flow, with its sizes turned into main and cross axis so that the later steps
  // rarely need to tell row from column. main and cross are border-box sizes; the margins are kept
  // apart and added where outer sizes count.
  struct Item {
    VisualElement* element;
    const ComputedStyle* style;
    Box box;
    float mainMarginStart = 0, mainMarginEnd = 0, crossMarginStart = 0, crossMarginEnd = 0;
    float hypothetical = 0;  // clamped basis
    float minMain = 0, maxMain = kInf, minCross = 0, maxCross = kInf;
    float main = 0, cross = 0;
    // NaN when the style leaves the cross size open; measuring or stretching then decides.
    float crossStyle = kNaN;
    Align align = Align::Stretch;
    // Set once flexing may no longer change the main size.
    bool frozen = false;
  };
  // A run of items from begin up to, but not including, end.
  struct FlexLine {
    std::size_t begin = 0, end = 0;
    float main = 0;   // sum of outer main sizes after flexing
    float cross = 0;  // line cross size
    float crossPos = 0;
  };

  void Place(VisualElement& e, float x, float y, float w, float h) {
    auto it = touched_.find(&e);
    // Only the first placement stores the old rectangle; a later one would store a result of this
    // run.
    if (it == touched_.end()) touched_.emplace(&e, e.Layout());
    e.SetLayout(Rect(x, y, w, h));
  }

  // Descendants are zeroed too, so nothing below a hidden element keeps a rectangle from an
  // earlier layout.
  void ZeroBranch(VisualElement& e) {
    Place(e, 0, 0, 0, 0);
    for (const auto& child : e.HierarchyChildren()) ZeroBranch(*child);
  }

  // The border-box size of an element under the given constraints.
  Vector2 Measure(VisualElement& e, float availW, Mode wMode, float availH, Mode hMode, float ownerW, float ownerH) {
    auto& cache = cache_[&e];
    for (const auto& entry : cache) {
      if (entry.wMode == wMode && entry.hMode == hMode && Same(entry.w, availW) && Same(entry.h, availH) &&
          Same(entry.ownerW, ownerW) && Same(entry.ownerH, ownerH)) {
        return entry.result;
      }
    }
    Vector2 result = MeasureUncached(e, availW, wMode, availH, hMode, ownerW, ownerH);
    // Holds at most 16 answers per element and drops the oldest. The reference is still valid
    // although nested measurements may have added elements, since unordered_map does not move its
    // values.
    if (cache.size() >= 16) cache.erase(cache.begin());
    cache_[&e].push_back({wMode, hMode, availW, availH, ownerW, ownerH, result});
    return result;
  }

  Vector2 MeasureUncached(VisualElement& e, float availW, Mode wMode, float availH, Mode hMode, float ownerW,
                          float ownerH) {
    const ComputedStyle& s = e.GetComputedStyleUnchecked();
    Box box = ResolveBox(s, ownerW);
    float pbW = box.PaddingBorderH(), pbH = box.PaddingBorderV();
    float minW = ResolveMin(s.minWidth, ownerW), maxW = ResolveMax(s.maxWidth, ownerW);
    float minH = ResolveMin(s.minHeight, ownerH), maxH = ResolveMax(s.maxHeight, ownerH);
    float w = ResolveSize(s.width, ownerW);
    float h = ResolveSize(s.height, ownerH);
    if (!Known(w) && wMode == Mode::Exactly) w = availW;
    if (!Known(h) && hMode == Mode::Exactly) h = availH;
    // The border box cannot get smaller than padding and border: a maximum of 10 with 30 of
    // padding and border gives 30.
    if (Known(w)) w = std::max(Clamp(w, minW, maxW), pbW);
    if (Known(h)) h = std::max(Clamp(h, minH, maxH), pbH);
    // With both sizes settled the content cannot matter, which spares measuring the whole branch
    // below.
    if (Known(w) && Known(h)) return {w, h};

    float innerW = Known(w) ? std::max(0.0f, w - pbW) : kNaN;
    float innerH = Known(h) ? std::max(0.0f, h - pbH) : kNaN;
    // Upper bounds of the content when the size is open.
    float limitW = wMode == Mode::AtMost ? availW - pbW : kNaN;
    // Limits are content-box sizes, hence the subtraction. At most 200 available, a maximum of 150
    // and 20 of padding and border give min(180, 130) = 130.
    if (maxW < kInf) limitW = Known(limitW) ? std::min(limitW, maxW - pbW) : maxW - pbW;
    float limitH = hMode == Mode::AtMost ? availH - pbH : kNaN;
    if (maxH < kInf) limitH = Known(limitH) ? std::min(limitH, maxH - pbH) : maxH - pbH;
    if (Known(limitW)) limitW = std::max(0.0f, limitW);
    if (Known(limitH)) limitH = std::max(0.0f, limitH);

    Vector2 content = Content(e, innerW, innerH, limitW, limitH, nullptr);
    if (!Known(w)) w = std::max(Clamp(content.x + pbW, minW, maxW), pbW);
    if (!Known(h)) {
      if (!Known(innerW)) {
        // Heights follow the final width (a text wraps at it).
        float finalInner = std::max(0.0f, w - pbW);
        // The first round measured at an open width. If the final one differs, as when content 60
        // wide is raised to a minimum of 100, the heights are measured again at 100.
        if (!Same(finalInner, content.x)) content = Content(e, finalInner, kNaN, kNaN, limitH, nullptr);
      }
      h = std::max(Clamp(content.y + pbH, minH, maxH), pbH);
    }
    return {w, h};
  }

  // Content size of an element (its own content and its in-flow children).
  // innerW/innerH are the definite content-box sizes (NaN when open),
  // limitW/limitH upper bounds for open sizes (NaN: none). With the element's
  // box given, the children are also laid out.
  Vector2 Content(VisualElement& e, float innerW, float innerH, float limitW, float limitH, const Box* box) {
    Vector2 own{0, 0};
    // An open size is replaced by its limit, which is NaN when there is none.
    if (e.HasMeasure()) own = e.MeasureContent(Known(innerW) ? innerW : limitW, Known(innerH) ? innerH : limitH);
    Vector2 children = Flex(e, innerW, innerH, limitW, limitH, box);
    // The element's own content and its children share the same space rather than adding up: 40
    // and 60 wide give 60.
    return {std::max(own.x, children.x), std::max(own.y, children.y)};
  }

  // Lays the children of an element out at its final size; ownerW is the
  // content width of its parent (what its percent paddings refer to).
  void LayoutChildren(VisualElement& e, float w, float h, float ownerW) {
    Box box = ResolveBox(e.GetComputedStyleUnchecked(), ownerW);
    float innerW = std::max(0.0f, w - box.PaddingBorderH());
    float innerH = std::max(0.0f, h - box.PaddingBorderV());
    Content(e, innerW, innerH, kNaN, kNaN, &box);
    // Runs after the children have been laid out, so their hooks come before their parent's.
    e.OnLayoutApplied();
  }

  // Works in fixed order: base sizes, lines, flexing, cross sizes, then positions. Each step needs
  // the results of the one before. Without ownBox it stops at the content size and changes no
  // rectangle.
  Vector2 Flex(VisualElement& e, float innerW, float innerH, float limitW, float limitH, const Box* ownBox) {
    bool perform = ownBox != nullptr;
    const ComputedStyle& s = e.GetComputedStyleUnchecked();
    const auto& children = e.HierarchyChildren();
    if (children.empty()) return {0, 0};
    bool row = s.flexDirection == FlexDirection::Row || s.flexDirection == FlexDirection::RowReverse;
    bool reverse = s.flexDirection == FlexDirection::RowReverse || s.flexDirection == FlexDirection::ColumnReverse;
    float mainInner = row ? innerW : innerH;
    float crossInner = row ? innerH : innerW;
    float mainLimit = row ? limitW : limitH;
    float crossLimit = row ? limitH : limitW;
    // The room across the main axis: the definite size if there is one, else the limit, else NaN.
    float crossAvail = Known(crossInner) ? crossInner : crossLimit;

    std::vector<Item> items;
    std::vector<VisualElement*> absolutes;
    items.reserve(children.size());
    for (const auto& childPtr : children) {
      VisualElement& child = *childPtr;
      const ComputedStyle& cs = child.GetComputedStyleUnchecked();
      // Hidden children take no room. Their rectangles are cleared only when placing, because a
      // measurement must leave the layout alone.
      if (cs.display == DisplayStyle::None) {
        if (perform) ZeroBranch(child);
        continue;
      }
      // Kept out of the flow and placed last, since their offsets need the container's final size.
      if (cs.position == Position::Absolute) {
        absolutes.push_back(&child);
        continue;
      }
      Item item;
      item.element = &child;
      item.style = &cs;
      item.box = ResolveBox(cs, innerW);
      const Edges& m = item.box.margin;
      item.mainMarginStart = row ? m.left : m.top;
      item.mainMarginEnd = row ? m.right : m.bottom;
      item.crossMarginStart = row ? m.top : m.left;
      item.crossMarginEnd = row ? m.bottom : m.right;
      float pbMain = row ? item.box.PaddingBorderH() : item.box.PaddingBorderV();
      float pbCross = row ? item.box.PaddingBorderV() : item.box.PaddingBorderH();
      // Padding and border set a floor here as well, so shrinking cannot go below them.
      item.minMain = std::max(ResolveMin(row ? cs.minWidth : cs.minHeight, mainInner), pbMain);
      item.maxMain = ResolveMax(row ? cs.maxWidth : cs.maxHeight, mainInner);
      item.minCross = std::max(ResolveMin(row ? cs.minHeight : cs.minWidth, crossInner), pbCross);
      item.maxCross = ResolveMax(row ? cs.maxHeight : cs.maxWidth, crossInner);
      item.align = cs.alignSelf == Align::Auto ? s.alignItems : cs.alignSelf;
      item.crossStyle = ResolveSize(row ? cs.height : cs.width, crossInner);
      float crossMargins = item.crossMarginStart + item.crossMarginEnd;

      // The base size is the flex basis, else the style's size along the main axis, else the
      // measured content. A basis that does not resolve, such as a percentage of an open size,
      // falls through to the next.
      float basis = cs.flexBasis.IsValue() ? cs.flexBasis.Resolve(mainInner) : kNaN;
      if (!Known(basis)) basis = ResolveSize(row ? cs.width : cs.height, mainInner);
      if (!Known(basis)) {
        float crossSize = kNaN;
        Mode crossMode = Mode::Undefined;
        // The cross size has to be handed along because it can decide the main one, as the width
        // of a wrapping text decides its height. In a column 200 wide, a stretched child with
        // margins of 10 and 10 is measured at exactly 180; one that is not stretched gets 180 as
        // an upper bound.
        if (Known(item.crossStyle)) {
          crossSize = item.crossStyle;
          crossMode = Mode::Exactly;
        } else if (item.align == Align::Stretch && Known(crossInner)) {
          crossSize = std::max(0.0f, crossInner - crossMargins);
          crossMode = Mode::Exactly;
        } else if (Known(crossAvail)) {
          crossSize = std::max(0.0f, crossAvail - crossMargins);
          crossMode = Mode::AtMost;
        }
        Vector2 size = row ? Measure(child, kNaN, Mode::Undefined, crossSize, crossMode, innerW, innerH)
                           : Measure(child, crossSize, crossMode, kNaN, Mode::Undefined, innerW, innerH);
        basis = row ? size.x : size.y;
      }
      item.hypothetical = Clamp(basis, item.minMain, item.maxMain);
      items.push_back(item);
    }

    // Lines.
    std::vector<FlexLine> lines;
    // Without a size or a limit there is nothing to overflow, so the items stay on one line.
    float breakAt = Known(mainInner) ? mainInner : mainLimit;
    bool wrap = s.flexWrap != Wrap::NoWrap && Known(breakAt);
    {
      FlexLine line;
      float sum = 0;
      for (std::size_t i = 0; i < items.size(); ++i) {
        float outer = items[i].hypothetical + items[i].mainMarginStart + items[i].mainMarginEnd;
        // The check on line.begin gives an item that is too large a line of its own instead of an
        // empty line before it. With room for 100 and outer sizes 40, 40 and 40, the third would
        // reach 120 and starts the second line.
        if (wrap && i > line.begin && sum + outer > breakAt + kEpsilon) {
          line.end = i;
          lines.push_back(line);
          line = FlexLine{};
          line.begin = i;
          sum = 0;
        }
        sum += outer;
      }
      // Pushed even when empty, so lines has at least one entry when the children are all absolute
      // or hidden.
      line.end = items.size();
      lines.push_back(line);
    }

    for (auto& line : lines) {
      // Main sizes must be final before the cross sizes are measured, since a text's height
      // follows from its final width.
      ResolveFlexibleLengths(items, line, mainInner, mainLimit);
      // Cross sizes.
      float lineCross = 0;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        Item& item = items[i];
        float crossMargins = item.crossMarginStart + item.crossMarginEnd;
        if (Known(item.crossStyle)) {
          item.cross = Clamp(item.crossStyle, item.minCross, item.maxCross);
        } else {
          float avail = Known(crossAvail) ? std::max(0.0f, crossAvail - crossMargins) : kNaN;
          Mode mode = Known(avail) ? Mode::AtMost : Mode::Undefined;
          // An exact stretched size is known only for a single line in a definite container. With
          // several lines the items are measured with an upper bound and stretched when placed.
          if (item.align == Align::Stretch && Known(crossInner) && lines.size() == 1) {
            avail = std::max(0.0f, crossInner - crossMargins);
            mode = Mode::Exactly;
          }
          Vector2 size = row ? Measure(*item.element, item.main, Mode::Exactly, avail, mode, innerW, innerH)
                             : Measure(*item.element, avail, mode, item.main, Mode::Exactly, innerW, innerH);
          item.cross = Clamp(row ? size.y : size.x, item.minCross, item.maxCross);
        }
        lineCross = std::max(lineCross, item.cross + crossMargins);
      }
      // A container that does not wrap gives its line the full cross size, so that alignment can
      // use it: in 100, a tallest item of 30 still gets a line of 100.
      if (lines.size() == 1 && !wrap && Known(crossInner)) lineCross = crossInner;
      line.cross = lineCross;
    }

    float contentMain = 0, contentCross = 0;
    for (const auto& line : lines) {
      // The longest line sets the main size, while the cross sizes add up because the lines are
      // stacked.
      contentMain = std::max(contentMain, line.main);
      contentCross += line.cross;
    }
    Vector2 contentSize = row ? Vector2(contentMain, contentCross) : Vector2(contentCross, contentMain);
    if (!perform) return contentSize;

    const Box& box = *ownBox;
    float finalMain = Known(mainInner) ? mainInner : contentMain;
    float finalCross = Known(crossInner) ? crossInner : contentCross;

    // Lines across the cross axis (align-content).
    float freeCross = finalCross - contentCross;
    float crossStart = 0, crossGap = 0;
    if (lines.size() > 1 || wrap) {
      std::size_t n = lines.size();
      // With 60 free and 3 lines, Stretch adds 20 to each line, SpaceBetween leaves gaps of 30,
      // and SpaceAround gaps of 20 with 10 in front. FlexEnd and Center also accept negative
      // space, which moves the lines out past the start edge.
      switch (s.alignContent) {
        case Align::FlexEnd: crossStart = freeCross; break;
        case Align::Center: crossStart = freeCross / 2; break;
        case Align::Stretch:
          if (freeCross > 0) {
            for (auto& line : lines) line.cross += freeCross / static_cast<float>(n);
          }
          break;
        case Align::SpaceBetween:
          if (freeCross > 0 && n > 1) crossGap = freeCross / static_cast<float>(n - 1);
          break;
        case Align::SpaceAround:
          if (freeCross > 0) {
            crossGap = freeCross / static_cast<float>(n);
            crossStart = crossGap / 2;
          }
          break;
        default: break;
      }
    }
    float crossPos = crossStart;
    for (auto& line : lines) {
      line.crossPos = crossPos;
      crossPos += line.cross + crossGap;
    }

    float originX = box.border.left + box.padding.left;
    float originY = box.border.top + box.padding.top;
    for (const auto& line : lines) {
      float remaining = finalMain - line.main;
      std::size_t n = line.end - line.begin;
      float mainPos = 0, gap = 0;
      // With 60 remaining and 3 items, SpaceBetween leaves gaps of 30, SpaceAround gaps of 20 with
      // 10 in front, and SpaceEvenly 15 everywhere. When the items overflow, SpaceBetween starts
      // at 0 and the other two centre the line.
      switch (s.justifyContent) {
        case Justify::FlexEnd: mainPos = remaining; break;
        case Justify::Center: mainPos = remaining / 2; break;
        case Justify::SpaceBetween:
          if (remaining > 0 && n > 1) gap = remaining / static_cast<float>(n - 1);
          break;
        case Justify::SpaceAround:
          if (remaining > 0) {
            gap = remaining / static_cast<float>(n);
            mainPos = gap / 2;
          } else {
            mainPos = remaining / 2;
          }
          break;
        case Justify::SpaceEvenly:
          if (remaining > 0) {
            gap = remaining / static_cast<float>(n + 1);
            mainPos = gap;
          } else {
            mainPos = remaining / 2;
          }
          break;
        default: break;
      }
      for (std::size_t i = line.begin; i < line.end; ++i) {
        Item& item = items[i];
        float crossMargins = item.crossMarginStart + item.crossMarginEnd;
        float cross = item.cross;
        bool stretched = item.align == Align::Stretch && !Known(item.crossStyle);
        // Taken from the line again because align-content may have enlarged it since the item was
        // measured. The item's own limits still hold.
        if (stretched) cross = Clamp(line.cross - crossMargins, item.minCross, item.maxCross);
        float crossOffset = item.crossMarginStart;
        if (item.align == Align::FlexEnd) crossOffset = line.cross - cross - item.crossMarginEnd;
        else if (item.align == Align::Center) crossOffset = item.crossMarginStart + (line.cross - cross - crossMargins) / 2;

        float mainCoord = mainPos + item.mainMarginStart;
        // Reversing mirrors the position and leaves the items in order: in 300, an item of 100 at
        // 0 moves to 200.
        if (reverse) mainCoord = finalMain - mainCoord - item.main;
        float crossCoord = line.crossPos + crossOffset;
        // The same mirroring across the lines, which puts the first line at the far edge.
        if (s.flexWrap == Wrap::WrapReverse) crossCoord = finalCross - crossCoord - cross;

        float x = originX + (row ? mainCoord : crossCoord);
        float y = originY + (row ? crossCoord : mainCoord);
        float w = row ? item.main : cross;
        float h = row ? cross : item.main;
        const ComputedStyle& cs = *item.style;
        float l = ResolveSize(cs.left, innerW), r = ResolveSize(cs.right, innerW);
        float t = ResolveSize(cs.top, innerH), b = ResolveSize(cs.bottom, innerH);
        // Offsets of a child in the flow shift only that child; mainPos does not include them, so
        // its siblings stay put. Left wins over right, and top over bottom.
        if (Known(l)) x += l;
        else if (Known(r)) x -= r;
        if (Known(t)) y += t;
        else if (Known(b)) y -= b;

        // A stretched or flexed item whose size changed from its measurement
        // lays its own children out at the final size.
        Place(*item.element, x, y, w, h);
        LayoutChildren(*item.element, w, h, innerW);
        mainPos += item.mainMarginStart + item.main + item.mainMarginEnd + gap;
      }
    }

    // Absolutely positioned children, in the padding box.
    float finalInnerW = row ? finalMain : finalCross;
    float finalInnerH = row ? finalCross : finalMain;
    // The padding is added back because percentages and offsets of absolute children refer to the
    // area inside the border: content 200 wide with paddings of 10 and 10 gives 220.
    float boxW = finalInnerW + box.padding.Horizontal();
    float boxH = finalInnerH + box.padding.Vertical();
    float outerW = boxW + box.border.Horizontal();
    float outerH = boxH + box.border.Vertical();
    for (VisualElement* childPtr : absolutes) {
      VisualElement& child = *childPtr;
      const ComputedStyle& cs = child.GetComputedStyleUnchecked();
      Box cb = ResolveBox(cs, boxW);
      float l = ResolveSize(cs.left, boxW), r = ResolveSize(cs.right, boxW);
      float t = ResolveSize(cs.top, boxH), b = ResolveSize(cs.bottom, boxH);
      float w = ResolveSize(cs.width, boxW);
      float h = ResolveSize(cs.height, boxH);
      // Two opposite offsets fix an open size: in a box 300 wide, left 20 and right 30 without
      // margins give 250.
      if (!Known(w) && Known(l) && Known(r)) w = std::max(0.0f, boxW - l - r - cb.margin.Horizontal());
      if (!Known(h) && Known(t) && Known(b)) h = std::max(0.0f, boxH - t - b - cb.margin.Vertical());
      if (!Known(w) || !Known(h)) {
        // An open width fits the content, up to the room that offsets and margins leave. An open
        // height has no bound.
        float availW = Known(w) ? w : std::max(0.0f, boxW - ZeroIfUnknown(l) - ZeroIfUnknown(r) - cb.margin.Horizontal());
        Mode wMode = Known(w) ? Mode::Exactly : Mode::AtMost;
        float availH = h;
        Mode hMode = Known(h) ? Mode::Exactly : Mode::Undefined;
        Vector2 size = Measure(child, availW, wMode, availH, hMode, boxW, boxH);
        w = size.x;
        h = size.y;
      } else {
        // Measure applies the limits itself; sizes that skipped it get them here.
        float minW = ResolveMin(cs.minWidth, boxW), maxW = ResolveMax(cs.maxWidth, boxW);
        float minH = ResolveMin(cs.minHeight, boxH), maxH = ResolveMax(cs.maxHeight, boxH);
        w = std::max(Clamp(w, minW, maxW), cb.PaddingBorderH());
        h = std::max(Clamp(h, minH, maxH), cb.PaddingBorderV());
      }
      // Left wins over right. From the right, an outer width of 320 with a border of 1, an offset
      // of 10 and a width of 50 gives 259. With neither, the child starts at the content box.
      float x = Known(l)   ? box.border.left + l + cb.margin.left
                : Known(r) ? outerW - box.border.right - r - cb.margin.right - w
                           : originX + cb.margin.left;
      float y = Known(t)   ? box.border.top + t + cb.margin.top
                : Known(b) ? outerH - box.border.bottom - b - cb.margin.bottom - h
                           : originY + cb.margin.top;
      Place(child, x, y, w, h);
      LayoutChildren(child, w, h, boxW);
    }
    return contentSize;
  }

  // Grows or shrinks the items of a line to fill the main size.
  void ResolveFlexibleLengths(std::vector<Item>& items, FlexLine& line, float mainInner, float mainLimit) {
    float sumOuter = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      items[i].main = items[i].hypothetical;
      items[i].frozen = false;
      sumOuter += items[i].hypothetical + items[i].mainMarginStart + items[i].mainMarginEnd;
    }
    float available = kNaN;
    if (Known(mainInner)) available = mainInner;
    else if (Known(mainLimit) && sumOuter > mainLimit) available = mainLimit;
    if (Known(available)) {
      bool grow = available > sumOuter;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const Item& item = items[i];
        float factor = grow ? item.style->flexGrow : item.style->flexShrink;
        // Items without a factor, and when shrinking also those of size 0, keep their size and
        // only use up room.
        if (!(factor > 0) || (!grow && !(item.hypothetical > 0))) items[i].frozen = true;
      }
      // A round that has to be followed by another freezes at least one item, so one round more
      // than there are items is enough.
      for (std::size_t round = 0; round <= line.end - line.begin; ++round) {
        float used = 0, factors = 0;
        for (std::size_t i = line.begin; i < line.end; ++i) {
          const Item& item = items[i];
          used += (item.frozen ? item.main : item.hypothetical) + item.mainMarginStart + item.mainMarginEnd;
          // Shrinking is weighted by size: items of 100 and 300 with equal factors and 100 too
          // much lose 25 and 75.
          if (!item.frozen) factors += grow ? item.style->flexGrow : item.style->flexShrink * item.hypothetical;
        }
        if (!(factors > 0)) break;
        float free = available - used;
        if (grow) {
          float sumGrow = 0;
          for (std::size_t i = line.begin; i < line.end; ++i) {
            if (!items[i].frozen) sumGrow += items[i].style->flexGrow;
          }
          // Factors that sum to less than 1 hand out only that part: one item with 0.5 and 100
          // free grows by 50.
          if (sumGrow < 1) free *= sumGrow;
        }
        bool violation = false;
        for (std::size_t i = line.begin; i < line.end; ++i) {
          Item& item = items[i];
          if (item.frozen) continue;
          float share = grow ? item.style->flexGrow / factors : item.style->flexShrink * item.hypothetical / factors;
          float target = item.hypothetical + free * share;
          float clamped = Clamp(target, item.minMain, item.maxMain);
          item.main = clamped;
          if (std::fabs(clamped - target) > kEpsilon) {
            // A limited item keeps its clamped size, and the next round shares out the rest from
            // the base sizes again. Two items of base 0 in 200, the first with a maximum of 40,
            // both aim at 100; then the second gets 160.
            item.frozen = true;
            violation = true;
          }
        }
        if (!violation) break;
      }
    }
    // Summed afresh, because limits or missing factors can leave the line shorter or longer than
    // the available size.
    line.main = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      line.main += items[i].main + items[i].mainMarginStart + items[i].mainMarginEnd;
    }
  }

  std::unordered_map<const VisualElement*, std::vector<CacheEntry>> cache_;
  // Rectangles from before the run, by element.
  std::unordered_map<VisualElement*, Rect> touched_;
};

}  // namespace

std::vector<FlexLayout::Change> FlexLayout::Layout(VisualElement& root, float width, float height) {
  // Has to come first, since the pass reads the computed styles through GetComputedStyleUnchecked.
  StyleResolver::ResolveBranch(root);
  Pass pass;
  pass.Run(root, width, height);
  auto changes = pass.Changes();
  // Document order, so that geometry events arrive parents first.
  std::vector<FlexLayout::Change> ordered;
  ordered.reserve(changes.size());
  // Without changes the walk through the branch is skipped.
  if (!changes.empty()) {
    std::unordered_map<VisualElement*, Rect> byElement;
    for (auto& c : changes) byElement.emplace(c.element.get(), c.oldRect);
    root.VisitBranch([&](VisualElement& e) {
      if (auto it = byElement.find(&e); it != byElement.end()) ordered.push_back({e.shared_from_this(), it->second});
      return true;
    });
  }
  return ordered;
}

}  // namespace engine::ui
