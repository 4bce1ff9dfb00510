// Device contexts and what they draw with: fonts, pens, brushes, bitmaps;
// the update region of each window, scrolling its pixels, and the caret.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/internal.h"

namespace platform {

// Draws with QPainter on images kept in memory: a window's context draws on the window's picture,
// a memory context on its bitmap. Drawing calls add the area they touched to the context's dirty
// rectangle, and releaseDC hands that to the client widget to be shown. Invalid areas gather
// separately in the window's update region until paintClient sends WM_PAINT; beginPaint then turns
// the region into the context's clip and empties it. Fonts, pens, brushes and bitmaps are held by
// raw pointer, so they must outlive their selection. One caret serves the whole program and is
// inverted over the picture by drawCaretOver.
struct FontObject {
    QFont font;
    TextMetrics tm;
    // A proportional face standing in for a fixed-pitch request (the host has
    // no fixed-pitch font): it is still laid out in cells, each glyph centred
    // in its cell and narrowed when it is wider than the cell.
    bool squeezed = false;
};
struct PenObject {
    QPen pen;
};
struct BrushObject {
    QColor colour;
    // A null brush paints nothing, whatever its colour says.
    bool null = false;
};
struct BitmapObject {
    QImage image;
};

// Either `window` is set, or the context is a memory one. A null font, pen or brush stands for the
// stock default, which fontOf, penOf and brushOf look up when drawing.
struct DeviceContext {
    HWND window = nullptr;       // a window's device context draws on its picture
    HBITMAP bitmap = nullptr;    // a memory device context draws on its bitmap
    BitmapObject ownBitmap;      // a memory device context's 1x1 bitmap until one is selected
    HFONT font = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColour = rgb(0, 0, 0);
    COLORREF bkColour = rgb(255, 255, 255);
    int bkMode = OPAQUE;
    QPoint current;
    // Tells an empty clip from no clip at all: `clip` counts just when this is set.
    bool clipped = false;
    QRegion clip;
    QRect dirty;                 // what was drawn, to be shown on the screen
};

namespace {

QColor qtColour(COLORREF c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// The ANSI character set as drawn: Latin-1 with the Windows additions in
// 0x80..0x9F, and the classic PC symbols for the control codes so that a
// console shows a glyph for every character code.
const char16_t controlGlyphs[32] = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
// The five codes that have no Windows character stand for themselves, so that they survive a round
// trip: 0x81 becomes U+0081, which qtToAnsi finds at index 1 and turns back into 0x81.
const char16_t windowsExtras[32] = {
    u'\u20AC', 0x81,      u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0x8D,      u'\u017D', 0x8F,
    0x90,      u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0x9D,      u'\u017E', u'\u0178'};

// For example 0x80 takes entry 0 of windowsExtras, the euro sign, while 0x41 falls through and
// stays the letter A.
QChar glyphOf(unsigned char c) {
    if (c < 32) return QChar(controlGlyphs[c]);
    if (c == 127) return QChar(u'\u2302');
    if (c >= 0x80 && c < 0xA0) return QChar(windowsExtras[c - 0x80]);
    return QChar(c);
}

// Used by textOut and its measuring. drawText takes ansiToQt instead, where control codes stay
// control codes and a newline can still break the line.
QString glyphText(const char* text, int length) {
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) s.append(glyphOf(static_cast<unsigned char>(text[i])));
    return s;
}

HFONT defaultFont();
HPEN defaultPen();
HBRUSH defaultBrush();

// Null once the window is gone, so a context kept longer than its window draws nothing rather than
// touching a dead picture.
QImage* targetOf(HDC dc) {
    if (dc->window) return isWindow(dc->window) ? &dc->window->picture : nullptr;
    return dc->bitmap ? &dc->bitmap->image : &dc->ownBitmap.image;
}

// A painter on the device context's target, clipped as the context is.
struct Painter {
    explicit Painter(HDC dc) : dc(dc), image(targetOf(dc)) {
        // Leaves the painter inactive, which ok() reports and on which the drawing functions give
        // up.
        if (!image || image->isNull()) return;
        p.begin(image);
        if (dc->clipped) p.setClipRegion(dc->clip);
    }
    bool ok() const { return p.isActive(); }
    // For a memory context the rectangle is gathered too, but deleteDC has no use for it.
    void touched(const QRect& r) { dc->dirty |= r; }
    HDC dc;
    QImage* image;
    QPainter p;
};

const FontObject& fontOf(HDC dc) { return *(dc->font ? dc->font : defaultFont()); }

QPen penOf(HDC dc) { return (dc->pen ? dc->pen : defaultPen())->pen; }

QBrush brushOf(HDC dc) {
    HBRUSH b = dc->brush ? dc->brush : defaultBrush();
    return b->null ? QBrush(Qt::NoBrush) : QBrush(b->colour);
}

}  // namespace

QColor brushColour(HBRUSH brush) { return brush ? brush->colour : QColor(255, 255, 255); }

QString ansiToQt(const char* text, int length) {
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        s.append(c >= 0x80 && c < 0xA0 ? QChar(windowsExtras[c - 0x80]) : QChar(c));
    }
    return s;
}

// Gives one byte for each UTF-16 unit, and '?' for a unit without a code. U+20AC is found at index
// 0 and becomes 0x80; a character made of a surrogate pair becomes two question marks.
std::string qtToAnsi(const QString& text) {
    std::string r;
    r.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        char c = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            c = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (windowsExtras[i] == u) c = static_cast<char>(0x80 + i);
        }
        r.push_back(c);
    }
    return r;
}

// ---------------------------------------------------------------- fonts

namespace {

bool sameFamily(const QString& a, const char* b) { return b && a.compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0; }

// The pixel size whose line height comes nearest to `cell` without
// exceeding it.
int pixelSizeForCell(QFont f, int cell) {
    // Tries sizes downwards from the cell itself. With a cell of 16, and a line height of 19 at 16
    // pixels, it goes on to 15, 14 and so on until the line fits; a cell of 1 or less gives 1
    // without a try.
    for (int px = cell; px > 1; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() <= cell) return px;
    }
    return 1;
}

// A fixed-pitch family of the host, for when neither the face asked for
// nor the system's fixed font is one; empty when the host has none.  Each
// candidate is checked on the face it resolves to: an alias such as
// "Monospace" may name a proportional face.
QString hostFixedFamily() {
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont f(family);
        f.setStyleHint(QFont::TypeWriter);
        if (QFontInfo(f).fixedPitch()) return family;
    }
    return {};
}

// With `cells`, the average width is the cell that textOut and getTextExtent lay text out in: the
// requested width, or that of an 'x' when none is requested. Without it the value is just the
// face's average, and text is measured as a run.
void measure(FontObject* fo, int requestedWidth, bool cells) {
    QFontMetrics m(fo->font);
    TextMetrics& tm = fo->tm;
    tm.height = m.height();
    tm.ascent = m.ascent();
    tm.descent = m.descent();
    tm.internalLeading = std::max(0, m.height() - fo->font.pixelSize());
    tm.externalLeading = std::max(0, m.leading());
    tm.fixedPitch = cells;
    if (tm.fixedPitch)
        tm.aveCharWidth = requestedWidth > 0 ? requestedWidth : std::max(1, m.horizontalAdvance(QChar('x')));
    else
        tm.aveCharWidth = std::max(1, m.averageCharWidth());
    // The requested cell may be wider than the widest glyph; the maximum must not fall below the
    // average.
    tm.maxCharWidth = std::max(tm.aveCharWidth, m.maxWidth());
}

}  // namespace

// Works in an order that matters: settle the face, then its size, then the cell width, since the
// natural width of a glyph is known only for the final face and size. The caller owns the result
// and gives it to deleteFont.
HFONT createFont(const LogFont& lf) {
    const bool wantFixed = (lf.pitchAndFamily & 3) == FIXED_PITCH || (lf.pitchAndFamily & 0xF0) == FF_MODERN;
    auto* fo = new FontObject;
    QFont f(QString::fromLatin1(lf.faceName ? lf.faceName : ""));
    f.setStyleHint(wantFixed ? QFont::TypeWriter : QFont::SansSerif);
    f.setFixedPitch(wantFixed);
    f.setWeight(lf.weight >= FW_BOLD ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.italic);
    f.setUnderline(lf.underline);
    f.setHintingPreference(QFont::PreferFullHinting);
    // A provisional size for probing the face; each branch on lf.height below replaces it.
    f.setPixelSize(13);
    QFontInfo info(f);
    // QFontInfo describes the face the host really chose, so a different family name shows that
    // the request was substituted.
    if (!lf.faceName || !sameFamily(info.family(), lf.faceName) || (wantFixed && !info.fixedPitch())) {
        // The host lacks the face: its own fixed-pitch or general font, same
        // size.  The system's "fixed" font is not always fixed-pitch (some
        // platforms give their general font), so that is checked too.
        QFont fallback = QFontDatabase::systemFont(wantFixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
        if (wantFixed && !QFontInfo(fallback).fixedPitch()) {
            const QString family = hostFixedFamily();
            if (!family.isEmpty()) {
                fallback = QFont(family);
                fallback.setStyleHint(QFont::TypeWriter);
                fallback.setFixedPitch(true);
            }
        }
        // The fallback starts as a plain font, so the requested weight, slant and underline are
        // carried over.
        fallback.setWeight(f.weight());
        fallback.setItalic(f.italic());
        fallback.setUnderline(f.underline());
        fallback.setHintingPreference(QFont::PreferFullHinting);
        f = fallback;
    }
    // A positive height is that of the whole line, a negative one the pixel size itself, and 0
    // means 13. So 16 picks the largest size whose line fits in 16 pixels, while -16 sets 16
    // pixels and lets the line be taller.
    if (lf.height > 0)
        f.setPixelSize(pixelSizeForCell(f, lf.height));
    else if (lf.height < 0)
        f.setPixelSize(-lf.height);
    else
        f.setPixelSize(13);
    const bool fixedFace = QFontInfo(f).fixedPitch();
    const bool cells = fixedFace || wantFixed;
    int width = 0;
    if (lf.width > 0 && cells) {
        // Narrow or widen the glyphs to the requested cell; the cells
        // themselves are laid out at whole pixels whatever the glyphs do.
        double natural = QFontMetricsF(f).horizontalAdvance(QChar('x'));
        // The stretch is a percentage: a natural width of 7.8 and a requested 8 give 102.56,
        // rounded to 103. The clamp keeps to the range Qt accepts. A proportional face is not
        // stretched here, as textOut fits its glyphs one at a time.
        if (fixedFace && natural > 0 && std::abs(natural - lf.width) > 0.05)
            f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.width / natural)), 1, 4000));
        width = lf.width;
    }
    fo->font = f;
    fo->squeezed = cells && !fixedFace;
    measure(fo, width, cells);
    return fo;
}

// The stock fonts are shared and stay. Fonts from fontOfControl must not be passed, as its map
// would keep a pointer to the deleted object.
void deleteFont(HFONT font) {
    if (font && font != stockFont(ANSI_FIXED_FONT) && font != stockFont(ANSI_VAR_FONT) && font != stockFont(SYSTEM_FONT))
        delete font;
}

const QFont& qtFont(HFONT font) { return (font ? font : defaultFont())->font; }

// Each stock font is made at its first request and kept for the run; a static QFont made earlier
// could come before the application object. An unlisted value gives the system font.
HFONT stockFont(int which) {
    static HFONT fixed = nullptr, var = nullptr, system = nullptr;
    LogFont lf;
    switch (which) {
    case ANSI_FIXED_FONT:
        if (!fixed) {
            lf.height = 13;
            lf.pitchAndFamily = FIXED_PITCH | FF_MODERN;
            lf.faceName = "Courier New";
            fixed = createFont(lf);
        }
        return fixed;
    case ANSI_VAR_FONT:
        if (!var) {
            lf.height = 13;
            lf.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            lf.faceName = "Arial";
            var = createFont(lf);
        }
        return var;
    default:
        if (!system) {
            lf.height = 16;
            lf.weight = FW_BOLD;
            lf.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
            lf.faceName = "Arial";
            system = createFont(lf);
        }
        return system;
    }
}

namespace {
HFONT defaultFont() { return stockFont(SYSTEM_FONT); }
}  // namespace

// ---------------------------------------------------------------- pens and brushes

HPEN createPen(int style, int width, COLORREF colour) {
    auto* p = new PenObject;
    Qt::PenStyle s = Qt::SolidLine;
    if (style == PS_DASH) s = Qt::DashLine;
    if (style == PS_DOT) s = Qt::DotLine;
    if (style == PS_NULL) s = Qt::NoPen;
    p->pen = QPen(qtColour(colour), std::max(width, 0), s, Qt::SquareCap, Qt::MiterJoin);
    // A cosmetic pen stays one pixel wide whatever transformation the painter has.
    if (width <= 1) p->pen.setCosmetic(true);
    return p;
}

HBRUSH createSolidBrush(COLORREF colour) {
    auto* b = new BrushObject;
    b->colour = qtColour(colour);
    return b;
}

HBRUSH stockBrush(int which) {
    // Indexed directly by the stock brush constants, so the order here must follow theirs. The
    // last entry is the null brush.
    static BrushObject brushes[6] = {{QColor(255, 255, 255)}, {QColor(192, 192, 192)}, {QColor(128, 128, 128)},
                                     {QColor(64, 64, 64)},    {QColor(0, 0, 0)},       {QColor(0, 0, 0), true}};
    if (which < WHITE_BRUSH || which > NULL_BRUSH) which = WHITE_BRUSH;
    return &brushes[which];
}

HPEN stockPen(int which) {
    // Width 0 is Qt's one-pixel cosmetic pen.
    static PenObject white{QPen(QColor(255, 255, 255), 0)}, black{QPen(QColor(0, 0, 0), 0)}, none{QPen(Qt::NoPen)};
    if (which == WHITE_PEN) return &white;
    if (which == NULL_PEN) return &none;
    return &black;
}

void deletePen(HPEN pen) {
    if (pen && pen != stockPen(WHITE_PEN) && pen != stockPen(BLACK_PEN) && pen != stockPen(NULL_PEN)) delete pen;
}

// Stock brushes are static objects and must not reach delete; a null pointer may, harmlessly.
void deleteBrush(HBRUSH brush) {
    for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i)
        if (brush == stockBrush(i)) return;
    delete brush;
}

namespace {
HPEN defaultPen() { return stockPen(BLACK_PEN); }
HBRUSH defaultBrush() { return stockBrush(WHITE_BRUSH); }
}  // namespace

// ---------------------------------------------------------------- device contexts

HDC getDC(HWND hwnd) {
    if (!isWindow(hwnd)) return nullptr;
    auto* dc = new DeviceContext;
    dc->window = hwnd;
    return dc;
}

void releaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return;
    // Asks Qt to show the picture again without adding to the update region, so showing finished
    // drawing does not make the area invalid. The context is freed even when the window has gone.
    if (isWindow(hwnd) && !hdc->dirty.isEmpty()) hwnd->client->update(hdc->dirty);
    delete hdc;
}

HDC createCompatibleDC(HDC) {
    auto* dc = new DeviceContext;
    dc->ownBitmap.image = QImage(1, 1, QImage::Format_RGB32);
    dc->ownBitmap.image.fill(Qt::black);
    return dc;
}

// A selected bitmap is not owned by the context and lives on.
void deleteDC(HDC hdc) { delete hdc; }

// Gives back the default font when none was selected, so that the caller can restore the result
// without a null check. Pens and brushes work the same way.
HFONT selectFont(HDC hdc, HFONT font) {
    if (!hdc) return nullptr;
    HFONT old = hdc->font ? hdc->font : defaultFont();
    hdc->font = font;
    return old;
}

HPEN selectPen(HDC hdc, HPEN pen) {
    if (!hdc) return nullptr;
    HPEN old = hdc->pen ? hdc->pen : defaultPen();
    hdc->pen = pen;
    return old;
}

HBRUSH selectBrush(HDC hdc, HBRUSH brush) {
    if (!hdc) return nullptr;
    HBRUSH old = hdc->brush ? hdc->brush : defaultBrush();
    hdc->brush = brush;
    return old;
}

// A window's context takes no bitmap. Null comes back when the context was still on its own 1x1
// bitmap, and selecting null returns to it, so the usual restore works here too.
HBITMAP selectBitmap(HDC hdc, HBITMAP bitmap) {
    if (!hdc || hdc->window) return nullptr;
    HBITMAP old = hdc->bitmap;
    hdc->bitmap = bitmap;
    return old;
}

COLORREF setTextColor(HDC hdc, COLORREF colour) {
    if (!hdc) return 0;
    COLORREF old = hdc->textColour;
    hdc->textColour = colour;
    return old;
}

COLORREF setBkColor(HDC hdc, COLORREF colour) {
    if (!hdc) return 0;
    COLORREF old = hdc->bkColour;
    hdc->bkColour = colour;
    return old;
}

int setBkMode(HDC hdc, int mode) {
    if (!hdc) return 0;
    int old = hdc->bkMode;
    hdc->bkMode = mode;
    return old;
}

void getTextMetrics(HDC hdc, TextMetrics* tm) { *tm = hdc ? fontOf(hdc).tm : TextMetrics{}; }

// Must agree with how textOut places the text: in cells, five characters of width 8 take 40
// whatever they are; otherwise the same glyph string is measured. An empty text still reports the
// line height.
Size getTextExtent(HDC hdc, const char* text, int length) {
    if (!hdc || length <= 0) return {0, hdc ? fontOf(hdc).tm.height : 0};
    const FontObject& fo = fontOf(hdc);
    if (fo.tm.fixedPitch) return {length * fo.tm.aveCharWidth, fo.tm.height};
    return {QFontMetrics(fo.font).horizontalAdvance(glyphText(text, length)), fo.tm.height};
}

void textOut(HDC hdc, int x, int y, const char* text, int length) {
    if (!hdc || length <= 0) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    const FontObject& fo = fontOf(hdc);
    const Size extent = getTextExtent(hdc, text, length);
    const QRect box(x, y, extent.cx, extent.cy);
    // The opaque background covers the whole extent first, which is why spaces can be skipped
    // below.
    if (hdc->bkMode == OPAQUE) pt.p.fillRect(box, qtColour(hdc->bkColour));
    pt.p.setFont(fo.font);
    pt.p.setPen(qtColour(hdc->textColour));
    // The caller's y is the top of the line, but Qt draws from the baseline: y 10 with an ascent
    // of 12 gives 22.
    const int baseline = y + fo.tm.ascent;
    if (fo.tm.fixedPitch) {
        // One glyph per cell at whole-pixel positions.
        const int cell = fo.tm.aveCharWidth;
        const QFontMetricsF metrics(fo.font);
        for (int i = 0; i < length; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == ' ') continue;
            const QString glyph(glyphOf(c));
            const int left = x + i * cell;
            if (!fo.squeezed) {
                pt.p.drawText(QPoint(left, baseline), glyph);
                continue;
            }
            // The ink, not the advance, is fitted: a proportional face's
            // glyphs may reach past their advance on either side.  The cell
            // clips what smoothing leaves over.
            const QRectF ink = metrics.tightBoundingRect(glyph);
            const qreal room = cell - 1;
            // Glyphs are narrowed but not widened; one that fits keeps its own width and is
            // centred.
            const qreal scale = ink.width() > room ? room / ink.width() : 1.0;
            // Centres the scaled ink and takes off its offset from the drawing origin. With a cell
            // of 8, and ink 10 wide starting at 1, room is 7, scale 0.7 and origin left - 0.2; the
            // ink then runs from left + 0.5 to left + 7.5.
            const qreal origin = left + (cell - ink.width() * scale) / 2 - ink.left() * scale;
            // Clip, shift and scale hold for one glyph; without the restore they would add up from
            // cell to cell.
            pt.p.save();
            pt.p.setClipRect(QRect(left, y, cell, fo.tm.height), Qt::IntersectClip);
            pt.p.translate(origin, baseline);
            pt.p.scale(scale, 1.0);
            pt.p.drawText(QPointF(0, 0), glyph);
            pt.p.restore();
        }
    } else {
        pt.p.drawText(QPoint(x, baseline), glyphText(text, length));
    }
    pt.touched(box);
}

// A negative length means zero-terminated text. Centring wins over right alignment if both are
// asked for, and lines wrap unless DT_SINGLELINE is given.
void drawText(HDC hdc, const char* text, int length, const Rect* rect, unsigned format) {
    if (!hdc || !rect) return;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    Painter pt(hdc);
    if (!pt.ok()) return;
    const FontObject& fo = fontOf(hdc);
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    if (!(format & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
    if (!(format & DT_NOCLIP)) pt.p.setClipRect(box, Qt::IntersectClip);
    pt.p.setFont(fo.font);
    const QString s = ansiToQt(text, length);
    const QRect used = pt.p.boundingRect(box, flags, s);
    // Fills just the area the text takes up, not the whole rectangle.
    if (hdc->bkMode == OPAQUE) pt.p.fillRect(used, qtColour(hdc->bkColour));
    pt.p.setPen(qtColour(hdc->textColour));
    pt.p.drawText(box, flags, s);
    // With DT_NOCLIP the text may reach outside the box, so both areas count as drawn.
    pt.touched(box | used);
}

void moveTo(HDC hdc, int x, int y) {
    if (hdc) hdc->current = QPoint(x, y);
}

void lineTo(HDC hdc, int x, int y) {
    if (!hdc) return;
    Painter pt(hdc);
    QPoint from = hdc->current, to(x, y);
    // The position moves even when nothing can be drawn, so that a following lineTo starts from
    // the right point.
    hdc->current = to;
    if (!pt.ok() || from == to) return;
    // The end point is not part of the line; for the straight lines the
    // window code draws that is one pixel short along the line.
    QPoint end = to;
    // A line from (0,0) to (10,0) ends at 9, and one from (10,0) to (0,0) ends at 1, so joined
    // lines do not draw their shared point twice.
    if (from.x() == to.x()) end.ry() += from.y() < to.y() ? -1 : 1;
    else if (from.y() == to.y()) end.rx() += from.x() < to.x() ? -1 : 1;
    pt.p.setPen(penOf(hdc));
    pt.p.drawLine(from, end);
    pt.touched(QRect(from, to).normalized().adjusted(-penOf(hdc).width() - 1, -penOf(hdc).width() - 1,
                                                     penOf(hdc).width() + 1, penOf(hdc).width() + 1));
}

void rectangle(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc || right <= left || bottom <= top) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    const QRect box(left, top, right - left, bottom - top);
    pt.p.fillRect(box, brushOf(hdc));
    QPen pen = penOf(hdc);
    if (pen.style() != Qt::NoPen) {
        pt.p.setPen(pen);
        pt.p.setBrush(Qt::NoBrush);
        // Right and bottom lie outside the shape, and Qt's outline covers one pixel more than the
        // width it is given: for 0 to 10 the width passed is 9, and pixels 0 to 9 are drawn.
        pt.p.drawRect(left, top, right - left - 1, bottom - top - 1);
    }
    pt.touched(box);
}

void ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc || right <= left || bottom <= top) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    pt.p.setPen(penOf(hdc));
    pt.p.setBrush(brushOf(hdc));
    pt.p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    pt.touched(QRect(left, top, right - left, bottom - top));
}

// The start and end points need not lie on the curve; just their direction from the centre counts.
void arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (!hdc || right <= left || bottom <= top) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    // Angles counter-clockwise as seen on the screen (y grows downwards).
    const double a0 = std::atan2(cy - yStart, xStart - cx) * 180.0 / M_PI;
    const double a1 = std::atan2(cy - yEnd, xEnd - cx) * 180.0 / M_PI;
    // The arc runs counter-clockwise from start to end. From 0 to 90 degrees the span is 90; from
    // 90 to 0 it is -90, which the loop turns into 270. Equal directions give a full turn.
    double span = a1 - a0;
    while (span <= 0) span += 360.0;
    pt.p.setPen(penOf(hdc));
    pt.p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree: 90 degrees is 1440.
    pt.p.drawArc(QRectF(left, top, right - left - 1, bottom - top - 1), static_cast<int>(std::lround(a0 * 16)),
                 static_cast<int>(std::lround(span * 16)));
    pt.touched(QRect(left, top, right - left, bottom - top));
}

void fillRect(HDC hdc, const Rect* rect, HBRUSH brush) {
    if (!hdc || !rect || !brush || brush->null) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    pt.p.fillRect(box, brush->colour);
    pt.touched(box);
}

void invertRect(HDC hdc, const Rect* rect) {
    if (!hdc || !rect) return;
    Painter pt(hdc);
    if (!pt.ok()) return;
    const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    // This mode inverts what is there and ignores the fill colour, so a second call restores the
    // pixels.
    pt.p.setCompositionMode(QPainter::RasterOp_NotDestination);
    pt.p.fillRect(box, Qt::black);
    pt.touched(box);
}

// ---------------------------------------------------------------- bitmaps

HBITMAP createCompatibleBitmap(HDC, int width, int height) {
    auto* b = new BitmapObject;
    // At least one pixel each way, because a QImage of zero size is null and could not be painted
    // on.
    b->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    b->image.fill(Qt::black);
    return b;
}

// The pixels are read row by row without padding, the one at (x, y) from index y * width + x. The
// top byte is replaced by full opacity.
HBITMAP createBitmap(int width, int height, const std::uint32_t* pixels) {
    HBITMAP b = createCompatibleBitmap(nullptr, width, height);
    if (pixels)
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(b->image.scanLine(y));
            for (int x = 0; x < width; ++x) line[x] = 0xff000000u | (pixels[y * width + x] & 0xffffffu);
        }
    return b;
}

void deleteBitmap(HBITMAP bitmap) { delete bitmap; }

Size getBitmapSize(HBITMAP bitmap) {
    if (!bitmap) return {};
    return {bitmap->image.width(), bitmap->image.height()};
}

namespace {
bool blit(HDC dest, const QRect& to, HDC source, const QRect& from, std::uint32_t rop) {
    if (!dest) return false;
    Painter pt(dest);
    if (!pt.ok()) return false;
    // These four operations need no source, so they are settled before the source is looked at and
    // may be called with a null one.
    switch (rop) {
    case PATCOPY: pt.p.fillRect(to, brushOf(dest)); pt.touched(to); return true;
    case BLACKNESS: pt.p.fillRect(to, Qt::black); pt.touched(to); return true;
    case WHITENESS: pt.p.fillRect(to, Qt::white); pt.touched(to); return true;
    case DSTINVERT:
        pt.p.setCompositionMode(QPainter::RasterOp_NotDestination);
        pt.p.fillRect(to, Qt::black);
        pt.touched(to);
        return true;
    default: break;
    }
    if (!source) return false;
    QImage* src = targetOf(source);
    if (!src) return false;
    // A copy, so that a transfer within one picture reads the old pixels.
    QImage part = src->copy(from);
    switch (rop) {
    case SRCAND: pt.p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: pt.p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: pt.p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case NOTSRCCOPY: pt.p.setCompositionMode(QPainter::RasterOp_NotSource); break;
    // SRCCOPY and operations not listed above are plain copies.
    default: pt.p.setCompositionMode(QPainter::CompositionMode_Source); break;
    }
    // Qt scales the part when the two sizes differ, which is all that stretchBlt needs; bitBlt
    // passes equal sizes.
    pt.p.drawImage(to, part);
    pt.touched(to);
    return true;
}
}  // namespace

bool bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, std::uint32_t rop) {
    return blit(dest, QRect(x, y, width, height), source, QRect(sx, sy, width, height), rop);
}

bool stretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, std::uint32_t rop) {
    return blit(dest, QRect(x, y, width, height), source, QRect(sx, sy, sourceWidth, sourceHeight), rop);
}

// ---------------------------------------------------------------- update regions

namespace {
QRect clientBox(HWND w) { return QRect(0, 0, std::max(w->clientWidth, 0), std::max(w->clientHeight, 0)); }
QRect boxOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
}  // namespace

// A null rectangle means the whole client area, and parts outside that area are cut off. The erase
// request is sticky: a later call with `erase` false does not take it back before beginPaint has
// served it.
void invalidateRect(HWND hwnd, const Rect* rect, bool erase) {
    if (!isWindow(hwnd)) return;
    QRect box = rect ? boxOf(*rect) & clientBox(hwnd) : clientBox(hwnd);
    if (box.isEmpty()) return;
    hwnd->update += box;
    if (erase) hwnd->eraseUpdate = true;
    hwnd->client->update(box);
}

void validateRect(HWND hwnd, const Rect* rect) {
    if (!isWindow(hwnd)) return;
    if (rect)
        hwnd->update -= boxOf(*rect);
    else
        hwnd->update = QRegion();
}

bool getUpdateRect(HWND hwnd, Rect* rect) {
    if (!isWindow(hwnd) || hwnd->update.isEmpty()) {
        if (rect) *rect = Rect{};
        return false;
    }
    QRect b = hwnd->update.boundingRect();
    // QRect's right and bottom name the last pixel, while Rect ends one past it: x 5 and width 10
    // give right() 14 and a stored 15.
    if (rect) *rect = {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return true;
}

HDC beginPaint(HWND hwnd, PaintStruct* ps) {
    *ps = PaintStruct{};
    if (!isWindow(hwnd)) return nullptr;
    HDC dc = getDC(hwnd);
    dc->clipped = true;
    // Taken before the region is emptied below; drawing through this context is held to what was
    // invalid.
    dc->clip = hwnd->update;
    QRect b = hwnd->update.boundingRect();
    ps->paint = {b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    if (b.isEmpty()) ps->paint = Rect{};
    ps->erase = hwnd->eraseUpdate;
    if (hwnd->eraseUpdate && !hwnd->update.isEmpty()) {
        // The erasing painter ends with this block, before the window procedure draws, since an
        // image can take one active painter at a time.
        QPainter p(&hwnd->picture);
        p.setClipRegion(hwnd->update);
        p.fillRect(clientBox(hwnd), hwnd->cls && hwnd->cls->wc.background ? brushColour(hwnd->cls->wc.background)
                                                                          : QColor(255, 255, 255));
        // Marks the erased area as drawn, so that endPaint shows it even if the procedure draws
        // nothing.
        dc->dirty |= b;
    }
    // The context has taken the region over; from here getUpdateRect reports nothing left to
    // paint.
    hwnd->update = QRegion();
    hwnd->eraseUpdate = false;
    ps->hdc = dc;
    return dc;
}

void endPaint(HWND hwnd, const PaintStruct* ps) { releaseDC(hwnd, ps->hdc); }

void paintClient(HWND hwnd) {
    if (!isWindow(hwnd) || hwnd->update.isEmpty()) return;
    sendMessage(hwnd, WM_PAINT, 0, 0);
    // A procedure that does not paint must not make us ask again and again.
    if (isWindow(hwnd)) hwnd->update = QRegion();
}

void scrollWindow(HWND hwnd, int dx, int dy) {
    if (!isWindow(hwnd) || (dx == 0 && dy == 0)) return;
    QImage& img = hwnd->picture;
    // The client area and the picture can differ in size; staying within both keeps the row moves
    // inside the image's memory.
    const int w = std::min(hwnd->clientWidth, img.width()), h = std::min(hwnd->clientHeight, img.height());
    if (w <= 0 || h <= 0) return;
    // Move the rows (and within them the pixels) in place.
    const int pixel = 4;
    // When dy is 0, source and target are the same row and overlap, hence memmove. With w 100 and
    // dx -3, 97 pixels go from x 3 to x 0; a shift beyond the width copies nothing.
    auto moveRow = [&](int to, int from) {
        uchar* dst = img.scanLine(to);
        const uchar* src = img.scanLine(from);
        if (dx >= 0)
            std::memmove(dst + dx * pixel, src, static_cast<size_t>(std::max(0, w - dx) * pixel));
        else
            std::memmove(dst, src - dx * pixel, static_cast<size_t>(std::max(0, w + dx) * pixel));
    };
    // The row order keeps a source row from being overwritten before it is read. With h 100, dy
    // -10 fills rows 0 to 89 downwards from rows 10 to 99; dy 10 must go from row 99 up to row 10.
    if (dy <= 0) {
        for (int y = 0; y - dy < h; ++y) moveRow(y, y - dy);
    } else {
        for (int y = h - 1; y - dy >= 0; --y) moveRow(y, y - dy);
    }
    const QRegion all(0, 0, w, h);
    QRegion uncovered = all - all.translated(dx, dy);
    // Areas still waiting to be painted move along with the pixels, then the strip laid bare is
    // added. For h 100 and dy -10 that strip is rows 90 to 99.
    hwnd->update.translate(dx, dy);
    hwnd->update &= all;
    hwnd->update += uncovered;
    hwnd->client->update();
}

COLORREF getPixel(HWND hwnd, int x, int y) {
    if (!isWindow(hwnd) || x < 0 || y < 0 || x >= hwnd->picture.width() || y >= hwnd->picture.height()) return 0xFFFFFFFF;
    QRgb p = hwnd->picture.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// ---------------------------------------------------------------- caret

namespace {
struct Caret {
    HWND owner = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int hidden = 0;        // nesting of hideCaret; a new caret starts hidden
    bool blinkOn = true;
    bool forceOn = false;  // pictures show the caret whatever the blink phase
    QTimer* blink = nullptr;
};
Caret caret;

// Repaints the caret's current rectangle, so a change of place needs one call before it, to clear
// the old spot, and one after it.
void refreshCaret() {
    if (isWindow(caret.owner)) caret.owner->client->update(caret.x, caret.y, caret.width, caret.height);
}

void restartBlink() {
    // Starts with the visible phase, so that a caret just moved or shown can be seen at once.
    caret.blinkOn = true;
    if (!caret.blink) {
        caret.blink = new QTimer;
        QObject::connect(caret.blink, &QTimer::timeout, [] {
            caret.blinkOn = !caret.blinkOn;
            refreshCaret();
        });
    }
    // The flash time covers a whole cycle, on and off: 1000 ms gives a change every 500. When it
    // is zero or negative the timer stops and the caret stays on.
    int period = QApplication::cursorFlashTime() / 2;
    if (period > 0)
        caret.blink->start(period);
    else
        caret.blink->stop();
}
}  // namespace

bool createCaret(HWND hwnd, int width, int height) {
    if (!isWindow(hwnd)) return false;
    destroyCaret();
    caret.owner = hwnd;
    caret.width = std::max(width, 1);
    caret.height = std::max(height, 1);
    caret.x = caret.y = 0;
    // The new caret needs one showCaret before it appears.
    caret.hidden = 1;
    return true;
}

void destroyCaret() {
    // Must come before the owner is cleared, as refreshCaret needs it to wipe the caret off the
    // screen.
    refreshCaret();
    caret.owner = nullptr;
    caret.hidden = 0;
    if (caret.blink) caret.blink->stop();
}

void setCaretPos(int x, int y) {
    if (!caret.owner) return;
    refreshCaret();
    caret.x = x;
    caret.y = y;
    restartBlink();
    refreshCaret();
}

// A null window means whichever one owns the caret; another window's call is ignored. Calls nest:
// two hides after a show need two shows.
void hideCaret(HWND hwnd) {
    if (!caret.owner || (hwnd && hwnd != caret.owner)) return;
    ++caret.hidden;
    refreshCaret();
}

void showCaret(HWND hwnd) {
    if (!caret.owner || (hwnd && hwnd != caret.owner)) return;
    // Stops at zero, so that extra shows do not cancel a later hide.
    if (caret.hidden > 0) --caret.hidden;
    if (caret.hidden == 0) restartBlink();
    refreshCaret();
}

CaretInfo getCaretInfo() {
    CaretInfo info;
    if (!isWindow(caret.owner)) return info;
    info.owner = caret.owner;
    info.x = caret.x;
    info.y = caret.y;
    info.width = caret.width;
    info.height = caret.height;
    info.visible = caret.hidden == 0;
    return info;
}

void caretWindowGone(HWND hwnd) {
    if (caret.owner == hwnd) destroyCaret();
}

void drawCaretOver(HWND hwnd, QPainter& painter) {
    if (caret.owner != hwnd || caret.hidden != 0 || !(caret.blinkOn || caret.forceOn)) return;
    painter.save();
    // Inverting keeps the caret visible on light and dark alike. The painter belongs to the
    // caller, so its mode is put back afterwards.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRect(caret.x, caret.y, caret.width, caret.height), Qt::black);
    painter.restore();
}

bool saveWindowPicture(HWND hwnd, const char* fileName) {
    if (!isWindow(hwnd) || !fileName) return false;
    // grab renders the frame before it returns, so the flag is needed just around that call.
    caret.forceOn = true;
    QPixmap picture = hwnd->frame->grab();
    caret.forceOn = false;
    return picture.save(QString::fromLocal8Bit(fileName), "PNG");
}

}  // namespace platform

namespace platform {
QImage bitmapImage(HBITMAP bitmap) { return bitmap ? bitmap->image : QImage(); }
}  // namespace platform

// ---------------------------------------------------------------- system colours, focus rectangles, bitmap bits

namespace platform {

// Takes the colours of the active palette group, whether or not a window is active; an index not
// listed gives black.
COLORREF getSysColor(int index) {
    const QPalette palette = QApplication::palette();
    QColor c;
    switch (index) {
    case COLOR_WINDOW: c = palette.color(QPalette::Active, QPalette::Base); break;
    case COLOR_WINDOWTEXT: c = palette.color(QPalette::Active, QPalette::Text); break;
    case COLOR_HIGHLIGHT: c = palette.color(QPalette::Active, QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT: c = palette.color(QPalette::Active, QPalette::HighlightedText); break;
    case COLOR_BTNFACE: c = palette.color(QPalette::Active, QPalette::Button); break;
    case COLOR_BTNTEXT: c = palette.color(QPalette::Active, QPalette::ButtonText); break;
    default: c = QColor(0, 0, 0); break;
    }
    return rgb(c.red(), c.green(), c.blue());
}

// Every other pixel of the outline (those whose coordinates add up to an
// even number) is inverted, so that the rectangle shows on any background
// and a second call restores what was there.
void drawFocusRect(HDC hdc, const Rect* rect) {
    if (!hdc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
    QImage* image = targetOf(hdc);
    if (!image || image->isNull()) return;
    auto invert = [&](int x, int y) {
        // An outline pixel at (3,5) is inverted, as 8 is even, and (3,6) is not. Pixels are set
        // directly, without a painter, so the image's bounds and the clip have to be tested by
        // hand.
        if ((x + y) % 2 != 0 || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return;
        if (hdc->clipped && !hdc->clip.contains(QPoint(x, y))) return;
        // Leaves the top byte alone.
        image->setPixel(x, y, image->pixel(x, y) ^ 0x00ffffffu);
    };
    const int right = rect->right - 1, bottom = rect->bottom - 1;
    for (int x = rect->left; x <= right; ++x) {
        invert(x, rect->top);
        if (bottom != rect->top) invert(x, bottom);
    }
    // The corners were done with the top and bottom rows, so the sides leave them out: inverting a
    // pixel twice would undo it. The two equality tests do the same for rectangles one pixel high
    // or wide.
    for (int y = rect->top + 1; y < bottom; ++y) {
        invert(rect->left, y);
        if (right != rect->left) invert(right, y);
    }
    hdc->dirty |= QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

// The buffer must have room for width times height values, as getBitmapSize reports them. The
// layout is that of createBitmap, with the top byte cleared.
bool getBitmapBits(HBITMAP bitmap, std::uint32_t* pixels) {
    if (!bitmap || !pixels) return false;
    const QImage& image = bitmap->image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels[y * image.width() + x] = image.pixel(x, y) & 0xffffffu;
    return true;
}

// ---------------------------------------------------------------- device contexts of list lines

// One font object per host font that a control is drawn in, made the first
// time it is asked for and kept for the run.
HFONT fontOfControl(const QFont& font) {
    static std::map<QString, FontObject*> made;
    // A new key gets a null entry, and the reference lets the object made below be stored straight
    // into the map.
    FontObject*& fo = made[font.key()];
    if (!fo) {
        fo = new FontObject;
        fo->font = font;
        measure(fo, 0, false);
    }
    return fo;
}

HDC createItemDC(HWND control, const QRect& clip, const QFont& font) {
    if (!isWindow(control)) return nullptr;
    auto* dc = new DeviceContext;
    dc->window = control;
    // The font stays in fontOfControl's map, so deleting the context leaves it alone.
    dc->font = fontOfControl(font);
    dc->clipped = true;
    dc->clip = QRegion(clip);
    return dc;
}

// The line is shown by the control itself, from the picture; telling the
// window that its picture changed would repaint the control, and so the
// line, again.
void deleteItemDC(HDC hdc) { delete hdc; }

}  // namespace platform
