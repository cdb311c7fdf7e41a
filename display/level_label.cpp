/*
 * Wipes the label's box before writing the text for the current LEVEL, since outtextxy would leave
 * the old letters showing through.
 */
#include "display/level_label.h"

#include "display/table.h"
#include "state/globals.h"
#include "state/level.h"
#include "platform/graph.h"

void OutLevel() {
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(LEVEL_LABEL_LEFT, LEVEL_LABEL_TOP, LEVEL_LABEL_RIGHT, LEVEL_LABEL_BOTTOM);
    setcolor(7);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    // Relies on the CENTER_TEXT justification set in Begin; any LEVEL other than LEVEL_EXPERT
    // shows as classic.
    outtextxy(LEVEL_LABEL_X, LEVEL_LABEL_Y, LEVEL == LEVEL_EXPERT ? LEVEL_LABEL_EXPERT.c_str()
                                                                   : LEVEL_LABEL_CLASSIC.c_str());
}
