/*
 * Lays out a tree of widgets into a flat list of widget rectangles, then finds, draws and clicks
 * widgets through those rectangles. Layout runs top-down: a parent shrinks its rectangle by its
 * padding, a child picks its size and place inside the result, and the child's entry goes into the
 * list before its descendants' entries. Row and column sets place their rows and columns
 * themselves instead of asking them. Screen rectangles come from the UI root's last layout, so hit
 * tests and opener-relative placement need a layout first. Clicks and shortcuts end in the
 * application's action queue rather than running an action directly.
 */
#include "ui/CppUIElement2.h"

#include <algorithm>
#include <stdexcept>

#include "core/CRealRect.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/UiServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

// m_ChildList returns a reference, so widgets without children need a vector that outlives the
// call; all of them share this one.
const std::vector<std::shared_ptr<CppUIElement2>> s_noChildren;

int32_t Width(const CMRect& rect) { return rect.m_right - rect.m_left; }
int32_t Height(const CMRect& rect) { return rect.m_bottom - rect.m_top; }

// The padding record holds four insets, not a rectangle. For example (0, 0, 100, 50) with padding
// (5, 2, 5, 2) gives (5, 2, 95, 48).
CMRect Shrunk(const CMRect& rect, const CMRect& padding)
{
    return CMRect(rect.m_left + padding.m_left, rect.m_top + padding.m_top, rect.m_right - padding.m_right,
                  rect.m_bottom - padding.m_bottom);
}

// The screen rectangle of a widget through its own UI root; empty without one.
CMRect ScreenRectOf(const CppUIElement2* element)
{
    if (!element)
        return CMRect();
    // The cast is needed because m_GetMain is not const.
    CppUIMain2* main = const_cast<CppUIElement2*>(element)->m_GetMain();
    return main ? main->m_GetElementRect(element) : CMRect();
}

// The screen rectangle of a toolbar's root, or nothing without the toolbar.
const CMRect* ToolbarRootRect(CQVRBaseApp_Edit& app, bool top)
{
    // The result points into the toolbar's root, so use it at once and do not keep it past the
    // toolbar's lifetime.
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return nullptr;
    const std::shared_ptr<CppUIMain2>& toolbar = top ? ui->m_GetTopToolbar() : ui->m_GetBottomToolbar();
    return toolbar && toolbar->m_root ? &toolbar->m_root->m_screenRect : nullptr;
}

// Asks the entries in list order and stops at the first hit. It is a template because rows,
// columns and plain children are held in vectors of different pointer types.
template <typename List> CppUIText2* FindTextIn(const List& list, const std::string& text)
{
    for (const auto& child : list)
        if (CppUIText2* found = child->m_FindText(text))
            return found;
    return nullptr;
}

template <typename List> CppUIElement2* FindByNameIn(const List& list, const std::string& name)
{
    for (const auto& child : list)
        if (CppUIElement2* found = child->m_FindByName(name))
            return found;
    return nullptr;
}

template <typename List> CppUIImage2* FindImageIn(const List& list, const std::string& name)
{
    for (const auto& child : list)
        if (CppUIImage2* found = child->m_FindImage(name))
            return found;
    return nullptr;
}

// Moves the three low colour bytes the given share of the way to 255, dropping fractions. With
// share 0.5 a channel of 128 gains 63 and becomes 191. A share from 0 to 1 keeps a channel within
// its byte; the top byte of the colour comes out as 0.
int32_t Lighten(int32_t colour, double share)
{
    int32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t channel = (colour >> shift) & 0xFF;
        result |= (channel + static_cast<int32_t>((255 - channel) * share)) << shift;
    }
    return result;
}

// Works per channel so that no bit crosses into the neighbouring channel; 0xFF becomes 0x7F.
int32_t Halve(int32_t colour)
{
    int32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= static_cast<int32_t>(((colour >> shift) & 0xFF) * 0.5) << shift;
    return result;
}

} // namespace

void SetRect4(CMRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    rect = CMRect(left, top, right, bottom);
}

// ---- CppUIElement2 -------------------------------------------------------------------

CppUIElement2::~CppUIElement2() = default;

const std::vector<std::shared_ptr<CppUIElement2>>& CppUIElement2::m_ChildList() const { return s_noChildren; }

CMRect CppUIElement2::GetRect(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixelPoint*/)
{
    return ScreenRectOf(this);
}

// Children are asked before the widget's own rectangle is tested, so a child is found even where
// it reaches outside its parent. The first child in list order with a non-empty answer wins; an
// empty rectangle means no hit.
CMRect CppUIElement2::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    const CMRect own = ScreenRectOf(this);
    for (const auto& child : m_ChildList()) {
        const CMRect found = child->GetRectAt(editor, pixelPoint);
        if (!found.m_IsEmpty()) {
            m_MarkHovered(editor);
            return found;
        }
    }
    if (!PixelRectContains(own, pixelPoint))
        return CMRect();
    m_MarkHovered(editor);
    return own;
}

void CppUIElement2::m_MarkHovered(CQVRBaseApp_Edit& app)
{
    // An unchanged hover returns early, which saves the search through the tree on repeated
    // pointer moves.
    UiServices& services = app.m_GetUiServices();
    if (services.m_hoveredElement.lock().get() == static_cast<CQVRObject*>(this))
        return;
    // The services keep the hovered widget weakly, so a shared pointer has to be found first:
    // through the owner's search, or, for a widget without an owner, the UI's root. With neither,
    // the hover is cleared.
    std::shared_ptr<CppUIElement2> self;
    if (CppUIBasicContainer* owner = m_GetOwner())
        self = owner->m_FindShared(this);
    else if (CppUIMain2* main = m_GetMain())
        self = main->m_root;
    services.m_hoveredElement = self;
}

// Goes to the parent even when a subclass answers m_GetMain differently for itself; placement
// relative to the opener uses this one.
CppUIMain2* CppUIElement2::m_GetMainForLayout() { return m_parent ? m_parent->m_GetMain() : nullptr; }

// Climbs the parents until the root container answers with its UI. It gives null while the branch
// is not attached to a root, and callers must expect that.
CppUIMain2* CppUIElement2::m_GetMain() { return m_parent ? m_parent->m_GetMain() : nullptr; }

// Children are placed independently in the same content rectangle, so they may overlap. An entry
// is added before the recursion, which keeps a widget ahead of its own descendants in the list.
void CppUIElement2::m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                             CQVRDrawTextMeasurer* measurer)
{
    const CMRect content = m_GetContentRect(rect);
    for (const auto& child : m_ChildList()) {
        const CMRect childRect = child->m_CalcRect(app, content, measurer);
        list.push_back({child, childRect});
        child->m_Layout(app, list, childRect, measurer);
    }
}

// A fixed size wins in its direction. A widget without a parent keeps 0 where no size is fixed.
CppUISize CppUIElement2::m_GetSize(CQVRBaseApp_Edit& /*app*/, const CMRect& content,
                                   CQVRDrawTextMeasurer* /*measurer*/)
{
    CppUISize size{m_fixedWidth, m_fixedHeight};
    // For example, a parent 200 wide with 10 of padding on both sides passes a content 180 wide,
    // and a child of width 0 ends up 160 wide.
    if (m_parent && (m_fixedWidth == 0 || m_fixedHeight == 0)) {
        // The content rectangle is the parent's already: a widget that takes
        // its size from the parent loses the parent's padding a second time.
        const CMRect available = m_parent->m_GetContentRect(content);
        if (size.width == 0)
            size.width = Width(available);
        if (size.height == 0)
            size.height = Height(available);
    }
    return size;
}

// Horizontal and vertical placement are independent. The size is settled first because right,
// bottom, centred and opener-relative modes need it.
CMRect CppUIElement2::m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer)
{
    const CppUISize size = m_GetSize(app, content, measurer);
    const int32_t w = size.width;
    const int32_t h = size.height;

    // The opener's rectangle is looked up just for the modes that use it, and it stays empty when
    // there is no UI root or no opener.
    CMRect opener;
    if (m_horizontalMode == 3 || m_verticalMode == 3 || m_verticalMode == 4)
        if (CppUIMain2* main = m_GetMainForLayout())
            opener = ScreenRectOf(main->m_GetOpener().get());

    int32_t x = 0;
    switch (m_horizontalMode) {
    case 1:
        x = content.m_left + m_margins.m_left;
        break;
    case 2:
        x = content.m_right - m_margins.m_right - w;
        break;
    case 3:
        // Centres on the opener, then keeps the widget in view. With an opener from 100 to 140 and
        // a width of 60, x is 120 - 30 = 90; if the content ends at 130, x is pulled back to 70.
        // The left limit is 0, not the content's left edge.
        x = (opener.m_left + opener.m_right) / 2 - w / 2;
        if (x < 0)
            x = 0;
        else if (x + w > content.m_right)
            x = content.m_right - w;
        break;
    default:
        // Margins play no part when centring.
        x = content.m_left + (Width(content) - w) / 2;
        break;
    }

    // Computed up front because it serves both mode 0 and the toolbar modes when there is no
    // toolbar.
    const int32_t centredY = content.m_top + (Height(content) - h) / 2;
    int32_t y = centredY;
    switch (m_verticalMode) {
    case 1:
        y = content.m_top + m_margins.m_top;
        break;
    case 2:
        y = content.m_bottom - h - m_margins.m_bottom;
        break;
    case 3:
        // The bottom edge is exclusive, so the extra pixel makes the widget cover the opener's top
        // pixel row. Mode 4 starts right after the opener's last row, without overlap.
        y = opener.m_top - h + 1;
        break;
    case 4:
        y = opener.m_bottom;
        break;
    case 5:
    case 6: {
        // Without the toolbar the widget is centred, as in mode 0.
        const CMRect* toolbar = ToolbarRootRect(app, m_verticalMode == 6);
        // This is the toolbar's rectangle from its own last layout, so the toolbar has to be laid
        // out first for the widget to follow a move.
        if (toolbar)
            y = m_verticalMode == 5 ? toolbar->m_top - h : toolbar->m_bottom;
        break;
    }
    default:
        break;
    }
    return CMRect(x, y, x + w, y + h);
}

CppUIText2* CppUIElement2::m_FindText(const std::string& text) { return FindTextIn(m_ChildList(), text); }

// Appends in tree order and does not clear the vector, so the caller can gather from several trees
// into one.
void CppUIElement2::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    for (const auto& child : m_ChildList())
        child->m_CollectTexts(text, found);
}

CppUIElement2* CppUIElement2::m_FindByName(const std::string& name) { return FindByNameIn(m_ChildList(), name); }

CppUIImage2* CppUIElement2::m_FindImage(const std::string& name) { return FindImageIn(m_ChildList(), name); }

void CppUIElement2::m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found)
{
    for (const auto& child : m_ChildList())
        child->m_CollectImages(name, found);
}

// Climbs until a clickable answers with itself; the root container ends the climb with null.
CppUIElement2* CppUIElement2::m_GetClickable() { return m_parent ? m_parent->m_GetClickable() : nullptr; }

std::shared_ptr<CppUIElement2> CppUIElement2::m_FindShared(const CppUIElement2* /*element*/) { return {}; }

CMRect CppUIElement2::m_GetContentRect(const CMRect& rect) { return rect; }

// ---- containers ------------------------------------------------------------------------

CppUIBasicContainer::CppUIBasicContainer(CppUIElement2* parent, CppUIBasicContainer* owner, int32_t horizontalMode,
                                         int32_t verticalMode, int32_t width, int32_t height, const CMRect& padding)
    : m_padding(padding), m_owner(owner)
{
    m_parent = parent;
    m_horizontalMode = horizontalMode;
    m_verticalMode = verticalMode;
    m_fixedWidth = width;
    m_fixedHeight = height;
}

// Depth-first search by address, which turns a raw widget pointer into the shared pointer that
// holds it.
std::shared_ptr<CppUIElement2> CppUIBasicContainer::m_FindShared(const CppUIElement2* element)
{
    for (const auto& child : m_children) {
        if (child.get() == element)
            return child;
        if (std::shared_ptr<CppUIElement2> found = child->m_FindShared(element))
            return found;
    }
    return {};
}

CMRect CppUIBasicContainer::m_GetContentRect(const CMRect& rect) { return Shrunk(rect, m_padding); }

// This container is passed both as the parent, which gives position and size, and as the owner,
// whose child list holds the set.
std::shared_ptr<CppUIRowSet> CppUIContainer::m_AddRowSet()
{
    return m_Append(std::make_shared<CppUIRowSet>(this, this));
}

std::shared_ptr<CppUIColumnSet> CppUIContainer::m_AddColumnSet()
{
    return m_Append(std::make_shared<CppUIColumnSet>(this, this));
}

// The width is stored twice: as the widget's fixed width and as m_width. The set's layout reads
// m_width, so that is the one to change when resizing a column.
CppUIColumn::CppUIColumn(CppUIColumnSet* set, int32_t width, const CMRect& padding)
    : CppUIContainer(set, set, 0, 0, width, 0, padding), m_width(width)
{
}

// As with columns, the set's layout reads m_height, not the fixed height handed to the base.
CppUIRow::CppUIRow(CppUIRowSet* set, int32_t height, const CMRect& padding)
    : CppUIContainer(set, set, 0, 0, 0, height, padding), m_rowSet(set), m_height(height)
{
}

// ---- column sets -------------------------------------------------------------------------

CppUIColumnSet::CppUIColumnSet(CppUIElement2* parent, CppUIBasicContainer* owner)
    : CppUIBasicContainer(parent, owner, 0, 0, 0, 0, CMRect())
{
}

// A column of width 0 fills whatever is left, so there is nothing to centre and the plain content
// is returned. Otherwise the spare width is split: columns of 100 and 80 in a set 300 wide sum to
// 180, shift by 60 and run from 60 to 240. Both edges move together, so the content's width does
// not change.
CMRect CppUIColumnSet::m_GetContentRect(const CMRect& rect)
{
    CMRect content = Shrunk(rect, m_padding);
    int32_t sum = 0;
    for (const auto& column : m_columns) {
        if (column->m_width == 0)
            return content;
        sum += column->m_width;
    }
    // Fixed-width columns are centred in the set.
    const int32_t shift = (Width(rect) - sum) / 2;
    content.m_left += shift;
    content.m_right += shift;
    return content;
}

// Places the columns from left to right over the full content height, without calling their
// m_CalcRect. Widths of 100, 0 and 0 in a content 300 wide give 100 to each; pixels lost by the
// division stay empty at the right.
void CppUIColumnSet::m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                              CQVRDrawTextMeasurer* measurer)
{
    const CMRect content = m_GetContentRect(rect);
    int32_t fixedSum = 0;
    int32_t fixedCount = 0;
    for (const auto& column : m_columns)
        if (column->m_width > 0) {
            fixedSum += column->m_width;
            ++fixedCount;
        }
    const int32_t shared = static_cast<int32_t>(m_columns.size()) - fixedCount;
    // A set narrower than its fixed columns leaves the others nothing (never
    // a negative width that would fold the columns back over each other).
    const int32_t share = shared < 1 ? 0 : std::max(0, Width(content) - fixedSum) / shared;
    int32_t x = content.m_left;
    for (const auto& column : m_columns) {
        // A width of 0 is the mark for a sharing column, so a column cannot be hidden by setting
        // its width to 0.
        const int32_t width = column->m_width != 0 ? column->m_width : share;
        const CMRect columnRect(x, content.m_top, x + width, content.m_bottom);
        list.push_back({column, columnRect});
        column->m_Layout(app, list, columnRect, measurer);
        x += width;
    }
}

CppUIText2* CppUIColumnSet::m_FindText(const std::string& text) { return FindTextIn(m_columns, text); }

void CppUIColumnSet::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    for (const auto& column : m_columns)
        column->m_CollectTexts(text, found);
}

CppUIElement2* CppUIColumnSet::m_FindByName(const std::string& name) { return FindByNameIn(m_columns, name); }

CppUIImage2* CppUIColumnSet::m_FindImage(const std::string& name) { return FindImageIn(m_columns, name); }

void CppUIColumnSet::m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found)
{
    for (const auto& column : m_columns)
        column->m_CollectImages(name, found);
}

std::shared_ptr<CppUIColumn> CppUIColumnSet::m_AddColumn(int32_t width)
{
    return m_AddColumnWithPadding(width, 0, 0, 0, 0);
}

// The set keeps the column and also hands it back for the caller to fill. The column points back
// at this set with a plain pointer, so it must not be used for layout after the set is gone.
std::shared_ptr<CppUIColumn> CppUIColumnSet::m_AddColumnWithPadding(int32_t width, int32_t left, int32_t top,
                                                                    int32_t right, int32_t bottom)
{
    auto column = std::make_shared<CppUIColumn>(this, width, CMRect(left, top, right, bottom));
    m_columns.push_back(column);
    return column;
}

// Does not touch the column's parent or owner: the column should have been constructed with this
// set, or its climb to the UI root goes through another one.
void CppUIColumnSet::m_AppendColumn(std::shared_ptr<CppUIColumn> column) { m_columns.push_back(std::move(column)); }

// ---- row sets -------------------------------------------------------------------------------

CppUIRowSet::CppUIRowSet(CppUIElement2* parent, CppUIBasicContainer* owner)
    : CppUIBasicContainer(parent, owner, 0, 0, 0, 0, CMRect())
{
}

// When no row shares the rest, the set is exactly as tall as its rows plus padding and ignores its
// fixed height: rows of 20 and 30 without padding give 50. One sharing row is enough to switch to
// the fixed or the parent's height. A set without rows counts as all fixed, so its height is just
// its padding.
CppUISize CppUIRowSet::m_GetSize(CQVRBaseApp_Edit& /*app*/, const CMRect& content,
                                 CQVRDrawTextMeasurer* /*measurer*/)
{
    const CMRect available = m_parent ? m_parent->m_GetContentRect(content) : CMRect();
    CppUISize size;
    size.width = m_fixedWidth != 0 ? m_fixedWidth : Width(available);
    bool allFixed = true;
    int32_t sum = 0;
    for (const auto& row : m_rows) {
        if (row->m_height <= 0)
            allFixed = false;
        else
            sum += row->m_height;
    }
    if (allFixed)
        size.height = m_padding.m_top + m_padding.m_bottom + sum;
    else
        size.height = m_fixedHeight != 0 ? m_fixedHeight : Height(available);
    return size;
}

// Stacks the rows from top to bottom over the full content width. Heights of 30, 0 and 0 in a
// content 100 high leave 70 to share, so the last two get 35 each.
void CppUIRowSet::m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                           CQVRDrawTextMeasurer* measurer)
{
    const CMRect content = m_GetContentRect(rect);
    int32_t fixedSum = 0;
    int32_t fixedCount = 0;
    for (const auto& row : m_rows)
        if (row->m_height > 0) {
            fixedSum += row->m_height;
            ++fixedCount;
        }
    const int32_t shared = static_cast<int32_t>(m_rows.size()) - fixedCount;
    // Pixels lost by the division stay empty at the bottom.
    const int32_t share = shared == 0 ? 0 : (Height(content) - fixedSum) / shared;
    int32_t y = content.m_top;
    for (const auto& row : m_rows) {
        const int32_t height = row->m_height != 0 ? row->m_height : share;
        const CMRect rowRect(content.m_left, y, content.m_right, y + height);
        list.push_back({row, rowRect});
        row->m_Layout(app, list, rowRect, measurer);
        y += height;
    }
}

CppUIText2* CppUIRowSet::m_FindText(const std::string& text) { return FindTextIn(m_rows, text); }

void CppUIRowSet::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    for (const auto& row : m_rows)
        row->m_CollectTexts(text, found);
}

CppUIElement2* CppUIRowSet::m_FindByName(const std::string& name) { return FindByNameIn(m_rows, name); }

CppUIImage2* CppUIRowSet::m_FindImage(const std::string& name) { return FindImageIn(m_rows, name); }

void CppUIRowSet::m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found)
{
    for (const auto& row : m_rows)
        row->m_CollectImages(name, found);
}

std::shared_ptr<CppUIRow> CppUIRowSet::m_AddRow(int32_t height) { return m_AddRowWithPadding(height, 0, 0, 0, 0); }

std::shared_ptr<CppUIRow> CppUIRowSet::m_AddRowWithPadding(int32_t height, int32_t left, int32_t top, int32_t right,
                                                           int32_t bottom)
{
    auto row = std::make_shared<CppUIRow>(this, height, CMRect(left, top, right, bottom));
    m_rows.push_back(row);
    return row;
}

// As for columns, the row's parent and owner are left as they are, so construct the row with this
// set.
void CppUIRowSet::m_AppendRow(std::shared_ptr<CppUIRow> row) { m_rows.push_back(std::move(row)); }

// The height and text style are read once, from the UI root, so attach the set to its root before
// adding text rows; otherwise default style values are used. Later style changes do not reach
// existing rows.
std::shared_ptr<CppUIRow> CppUIRowSet::m_AddTextRow(const std::string& text, int32_t horizontalPadding, bool enabled)
{
    CppUIMain2* main = m_GetMain();
    const CppUIStyle style = main ? main->m_GetStyle() : CppUIStyle();
    auto row = m_AddRowWithPadding(style.m_textRowHeight, horizontalPadding, 0, horizontalPadding, 0);
    // A copy, so greying this row leaves the shared heading style alone.
    TextStyle textStyle = style.m_headingTextStyle;
    if (!enabled)
        textStyle.m_colour = 0xC0C0C0;
    row->m_Append(std::make_shared<CppUIText2>(row.get(), text, textStyle, 1, 0));
    return row;
}

void CppUIRowSet::m_AddSeparatorLine(int32_t inset, int32_t spacerHeight, int32_t colour)
{
    // The guard matters: a row of height 0 would not be empty but would share the remaining
    // height. With a spacer of 5 the separator takes 5 + 1 + 5 = 11 pixels.
    if (spacerHeight != 0)
        m_AddRow(spacerHeight);
    // The inset is the row's padding, which shortens the line on both sides.
    auto row = m_AddRowWithPadding(1, inset, 0, inset, 0);
    row->m_Append(std::make_shared<CppUIRectangle>(row.get(), CMRect(), colour, 1.0, 0, 0, false, CMRect(), 0));
    if (spacerHeight != 0)
        m_AddRow(spacerHeight);
}

// ---- clickables -----------------------------------------------------------------------------

CppUIClickableElement2::CppUIClickableElement2(CppUIElement2* parent, std::shared_ptr<CAction> action,
                                               std::string shortcut, int32_t width, int32_t height,
                                               int32_t horizontalMode, int32_t verticalMode, const CMRect& padding)
    : CppUIContainer(parent, dynamic_cast<CppUIBasicContainer*>(parent), horizontalMode, verticalMode, width, height,
                     padding),
      m_action(std::move(action)), m_shortcut(std::move(shortcut))
{
}

// Splits the shortcut rule at its first semicolon into keys and an option. The option is not
// shown; without a key part there is no hint at all.
std::string CppUIClickableElement2::GetHintText(int /*hintIndex*/)
{
    std::string head = m_shortcut;
    std::string tail;
    const std::size_t semicolon = head.find(';');
    if (semicolon != std::string::npos) {
        tail = head.substr(semicolon + 1);
        head = head.substr(0, semicolon);
    }
    // The doubled key is folded just for this option and when both halves are equal:
    // "A,B;default=1" stays "A,B", and "D,D" without the option stays "D,D".
    if (tail == "default=1") {
        // "D,D;default=1" is shown as "D".
        const std::size_t comma = head.find(',');
        if (comma != std::string::npos && head.substr(0, comma) == head.substr(comma + 1))
            head = head.substr(0, comma);
    }
    return head.empty() ? std::string() : "Shortcut: " + head;
}

// A clickable without an action counts as enabled, so it is not drawn greyed, although clicking it
// queues nothing.
bool CppUIClickableElement2::m_IsEnabled(CQVRBaseApp_Edit& /*app*/) { return !m_action || m_action->IsEnabled(); }

void CppUIClickableElement2::m_OnClick(CQVRBaseApp_Edit& app)
{
    // An action that reports its completion through a callback is run by
    // its owner, never queued by a click.
    if (!m_IsEnabled(app) || !m_action || m_action->m_callback)
        return;
    // Records where the action was started; it has to be set before the action enters the queue.
    m_action->m_source = "CppUIClickableElement2::m_OnClick";
    app.m_QueueAction(m_action);
}

// Call this just on clickables known to sit in a toolbar, or be ready for the exception.
CppUIToolbar* CppUIClickableElement2::m_GetContainingToolbar()
{
    throw std::runtime_error("CppUIClickableElement2::getContainingToolbar: No containing toolbar found");
}

// ---- buttons -----------------------------------------------------------------------------------

CppUIButton::CppUIButton(CppUIElement2* parent, std::string name, const CppUIButtonStyle& look, int32_t width,
                         int32_t height, int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action,
                         std::string shortcut)
    : CppUIClickableElement2(parent, std::move(action), std::move(shortcut), width, height, horizontalMode,
                             verticalMode, CMRect()),
      m_look(look), m_name(std::move(name))
{
}

// Disabled wins over hovered. The disabled fill comes from the look, while the other changed
// colours are computed: on hover a fill of 0x808080 becomes 0x999999, and when disabled a frame of
// 0x808080 becomes 0x404040.
ButtonColours ButtonDrawColours(const CppUIButtonStyle& look, bool enabled, bool hovered)
{
    ButtonColours colours{look.m_fillColour, look.m_frameColour};
    if (!enabled) {
        colours.fill = look.m_disabledFillColour;
        colours.frame = Halve(look.m_frameColour);
    } else if (hovered) {
        colours.fill = Lighten(look.m_fillColour, 0.2);
        colours.frame = Lighten(look.m_frameColour, 0.5);
    }
    return colours;
}

void CppUIButton::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                         const CMPoint& /*pointer*/)
{
    // Hover is read from the shared services, where m_MarkHovered put it, not from the pointer
    // argument.
    const bool hovered = app.m_GetUiServices().m_hoveredElement.lock().get() == static_cast<CQVRObject*>(this);
    const ButtonColours colours = ButtonDrawColours(m_look, m_IsEnabled(app), hovered);
    const CRealRect rect(screenRect.m_left, screenRect.m_top, screenRect.m_right, screenRect.m_bottom);
    // Rounded buttons are finished here and do not use the look's opacity; that applies to square
    // buttons alone.
    if (m_look.m_cornerKind != 0) {
        drawing.m_FillRoundRect(rect, 8.0F, colours.fill, 1.0F, m_look.m_cornerKind);
        if (m_look.m_frameWidth > 0)
            drawing.m_DrawRoundRect(rect, 8.0F, colours.frame, static_cast<float>(m_look.m_frameWidth),
                                    m_look.m_cornerKind);
        return;
    }
    // The look stores opacity from 0 to 255 and drawing takes 0 to 1, so 51 becomes 0.2. The frame
    // is drawn after the fill so that it stays visible.
    drawing.m_FillRectangle(rect, colours.fill, static_cast<float>(m_look.m_opacity / 255.0));
    if (m_look.m_frameWidth > 0)
        drawing.m_DrawRectangle(rect, colours.frame, Tarvex::DashSolid, static_cast<float>(m_look.m_frameWidth),
                                1.0F);
}

void CppUIButton::m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> /*self*/)
{
    // The item refers to the action weakly, so the button's own m_action has to keep it alive for
    // the target to work.
    list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_action, screenRect, m_GetShortcutText()));
}

CppUIElement2* CppUIButton::m_FindByName(const std::string& name)
{
    if (name == m_name)
        return this;
    return CppUIClickableElement2::m_FindByName(name);
}

// Replaces the whole look, so a look given at construction is lost; m_Deselect then brings the
// style's normal look, not the earlier one. Without a UI root nothing changes.
void CppUIButton::m_Select()
{
    if (CppUIMain2* main = m_GetMain())
        m_look = main->m_GetStyle().m_selectedButtons.m_look;
}

void CppUIButton::m_Deselect()
{
    if (CppUIMain2* main = m_GetMain())
        m_look = main->m_GetStyle().m_normalButtons.m_look;
}

// ---- the root container ---------------------------------------------------------------------------

CppUIRootContainer::CppUIRootContainer(CppUIMain2* main, int32_t width, int32_t height, int32_t horizontalMode,
                                       int32_t verticalMode)
    : CppUIContainer(nullptr, nullptr, horizontalMode, verticalMode, width, height, CMRect()), m_main(main)
{
}

// ---- click targets ------------------------------------------------------------------------------------

namespace {

// Gives null for an action that is not tied to a container, and for one whose container is already
// gone.
std::shared_ptr<CQVRObject> ContainerOf(const std::shared_ptr<CAction>& action)
{
    const auto clickable = std::dynamic_pointer_cast<ClickableAction>(action);
    return clickable ? std::shared_ptr<CQVRObject>(clickable->m_container.lock()) : nullptr;
}

} // namespace

// The container is taken from the action at construction, but the action itself is kept weakly, so
// the methods that use it must lock it first and cope with its being gone.
CppUIElementClickItem2::CppUIElementClickItem2(const std::shared_ptr<CAction>& action, const CMRect& screenRect,
                                               std::string shortcut)
    : ClickItemPixels(ContainerOf(action), -1, screenRect), m_action(action), m_shortcut(std::move(shortcut))
{
}

// Once the action is gone the target stands for no object.
CQVRObject* CppUIElementClickItem2::m_GetObject() const
{
    if (m_action.expired())
        return nullptr;
    return ClickItem::m_GetObject();
}

// Answers the widget tied to the action, whereas the base was given the container.
std::shared_ptr<CQVRObject> CppUIElementClickItem2::m_GetSharedObject() const
{
    const auto clickable = std::dynamic_pointer_cast<ClickableAction>(m_action.lock());
    return clickable ? std::shared_ptr<CQVRObject>(clickable->m_element.lock()) : nullptr;
}

bool CppUIElementClickItem2::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                            const CQVRMapping& /*mapping*/, const CMPoint& pixel) const
{
    return PixelRectContains(m_rect, pixel);
}

void CppUIElementClickItem2::m_OnClick(CurrentCycle& cycle, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/)
{
    // Whether the action is enabled is checked at the moment of the click, since it may have
    // changed after the target was made.
    const std::shared_ptr<CAction> action = m_action.lock();
    if (action && action->IsEnabled())
        cycle.m_GetApp().m_QueueAction(action);
}

// Returns true when the key was used up, either by a catalogue item or by queueing the action, and
// false to leave it for others.
bool CppUIElementClickItem2::m_Flag9(CurrentCycle& cycle, const KeyboardState& key)
{
    const std::shared_ptr<CAction> action = m_action.lock();
    if (!action || !action->IsEnabled() || !key.m_MatchesShortcut(m_shortcut))
        return false;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    AppState& state = *app.m_state;
    std::vector<KeyboardState> keys;
    // A stored earlier key of a real kind is the first half of a two-key shortcut: with A pending
    // and B pressed, the catalogue is asked for A then B.
    const bool hadPending = state.m_pendingShortcutKey && state.m_pendingShortcutKey->m_kind != KeyboardState::Other;
    if (hadPending)
        keys.push_back(*state.m_pendingShortcutKey);
    keys.push_back(key);

    // The key may name a catalogue item: adding it wins over the action.
    const bool wasAddingByShortcut = state.m_addingByShortcut;
    // Set before the catalogue call so that the code it runs can see it. It stays set when an item
    // starts, and the old value returns when none does.
    state.m_addingByShortcut = true;
    bool several = false;
    if (app.m_GetCatalogueServices().m_StartItemByShortcut(app, keys, several)) {
        // If the first key fits several items it is remembered, so that the next press can
        // complete the sequence.
        if (!hadPending && several)
            state.m_pendingShortcutKey = std::make_shared<KeyboardState>(key);
        return true;
    }
    state.m_addingByShortcut = wasAddingByShortcut;
    app.m_QueueAction(action);
    return true;
}

} // namespace Tarvex::editor::ui
