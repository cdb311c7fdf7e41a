// The card pictures of cards.pic and the drawing of one face-up card.
#include "display/cards.h"

#include "platform/graph.h"
#include "platform/textfile.h"

namespace {

// Byte sizes of the saved blocks: a card, a suit symbol, the marker.
const unsigned CARD_BYTES = imagesize(0, 0, 60, 64);
const unsigned SUIT_BYTES = imagesize(0, 0, 36, 36);
const unsigned POINT_BYTES = imagesize(0, 0, 30, 10);

void take_block(Image& img, unsigned bytes) { img.assign(bytes, 0); }

void read_block(Image& img, dos::TextFile* f) { dos::fread(img.data(), img.size(), 1, f); }

}  // namespace

void read_graphics(dos::TextFile* f) {
    take_block(XCARD, CARD_BYTES);
    take_block(CARD, CARD_BYTES);
    take_block(RCARD, CARD_BYTES);
    take_block(CARD1, CARD_BYTES);
    for (Image& s : SUIT) take_block(s, SUIT_BYTES);
    take_block(POINT, POINT_BYTES);
    if (!f) return;
    read_block(CARD, f);
    read_block(CARD1, f);
    for (Image& s : SUIT) read_block(s, f);
    read_block(POINT, f);
    read_block(XCARD, f);
}

void LoadGraphics() {
    // The start-up file check has made sure the file is there and whole.
    dos::TextFile* f = dos::fopen("cards.pic", "r");
    read_graphics(f);
    if (f) dos::fclose(f);
}

const char* Card(i16 rank) {
    static const char* const LABEL[9] = {"6", "7", "8", "9", "J", "Q", "K", "10", "A"};
    return LABEL[rank];
}

void OutCard(i16 x, i16 y, i16 suit, i16 rank) {
    putimage(x, y, CARD, COPY_PUT);
    putimage(x + 12, y + 16, SUIT[static_cast<std::size_t>(suit)], COPY_PUT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(suit < 2 ? 0 : 4);  // suits 0 and 1 are black, 2 and 3 red
    outtextxy(x + 9, y + 9, Card(rank));
}
