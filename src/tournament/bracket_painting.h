#pragma once
// The bracket drawing as a list of primitives (rectangles, lines, centred
// texts) in canvas pixels; the canvas widget only replays them, so the
// geometry is checked without rendering.

#include "tournament/bracket.h"

#include <QString>
#include <optional>
#include <vector>

namespace taviro {

struct PaintItem {
    enum class Kind { Rect, Line, Text };
    Kind kind = Kind::Rect;
    // Rect: corners; Line: end points; Text: the centre in (x1, y1).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString colour;    // outline, line or text colour
    QString fill;      // rectangle fill; empty = not filled
    double width = 1;  // outline or line width
    QString text;
    QString font_family;
    int font_points = 0;
    bool bold = false;
    bool left = false; // Text: (x1, y1) is the middle of its left end, not its centre
    QString tooltip;   // Rect: the whole text when the box shows it cut

    static PaintItem rect(double x1, double y1, double x2, double y2, const QString& outline, const QString& fill, double width);
    static PaintItem line(double x1, double y1, double x2, double y2, const QString& colour, double width = 2);
    static PaintItem label(double x, double y, const QString& content, const QString& colour, const QString& family, int points,
                           bool left = false, bool bold = false);
};

// "[seed] name", cut to 13 characters and an ellipsis when longer than 14;
// "BYE" for an empty side.
QString side_label(const PlayerPtr& side);

// The hint shown before anything is drawn.
std::vector<PaintItem> paint_hint(const QString& text, int canvas_width);

// The whole bracket for a canvas of the given size, with the current match
// (when it lies inside the bracket) outlined on top and, once the final is
// decided, the champion's box above the final.
std::vector<PaintItem> paint_se_tree(const Bracket& bracket, const std::optional<MatchPos>& current, int canvas_width,
                                     int canvas_height, int box_w, int box_h, const PlayerPtr& champion = nullptr);

// The smallest canvas on which the whole bracket shows without overlapping
// boxes: 50 pixels per first-round match plus the margins, and columns far
// enough apart for the connectors between them. Larger canvases spread it.
struct CanvasSize {
    int width = 0;
    int height = 0;
};
CanvasSize bracket_canvas_size(const Bracket& bracket, int box_w, int box_h);

} // namespace taviro
