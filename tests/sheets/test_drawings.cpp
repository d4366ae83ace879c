// The line drawings as the build stores them for the sheets: hard-edged line
// art in the few colours of each drawing, with the lines ending at the
// pixels the sheets' value labels are placed against.
#include "sheets/drawingpixels.h"

#include <QResource>
#include <QSet>
#include <QTest>

using namespace suntab;

namespace {

constexpr QRgb White = 0xffffff, Black = 0x000000, Grey = 0xc0c0c0, Cyan = 0x00ffff;

// The stored picture, as a sheet reads it.
QImage drawing(const char *name)
{
    const QResource resource(QStringLiteral(":/drawings/%1.pixels").arg(name));
    return drawingImage(resource.data(), resource.size());
}

QRgb colourAt(const QImage &image, QPoint p)
{
    return image.pixel(p) & 0xffffff;
}

// A line the drawing places: its last pixel is black, the next one along
// it is the ground behind (white, or grey inside the part).
struct LineEnd
{
    const char *drawing;
    const char *line;
    QPoint end;
    QPoint beyond;
    QRgb behind = White;
};

// Any other pixel the drawing fixes.
struct Spot
{
    const char *drawing;
    const char *what;
    QPoint at;
    QRgb colour;
};

const LineEnd kLineEnds[] = {
    // Keys: the key's outline, the surface line across it, and the
    // dimensions around it.
    {"b1301", "surface line, left", {12, 56}, {11, 56}},
    {"b1301", "surface line, right", {148, 56}, {149, 56}},
    {"b1301", "extension line x 69, top", {69, 12}, {69, 11}},
    {"b1301", "extension line x 69, bottom", {69, 156}, {69, 157}},
    {"b1301", "extension line x 89, top", {89, 12}, {89, 11}},
    {"b1301", "extension line x 89, bottom", {89, 156}, {89, 157}},
    {"b1301", "hub-slot width leader", {134, 15}, {135, 15}},
    {"b1301", "shaft-slot width leader", {138, 153}, {139, 153}},
    {"b1301", "key's top as extension line", {12, 47}, {11, 47}},
    {"b1301", "key's bottom as extension line", {148, 67}, {149, 67}},

    // Flange without hub.
    {"b2220_flat", "lower face, left end", {55, 84}, {54, 84}},
    {"b2220_flat", "upper face, right end", {382, 55}, {383, 55}},
    {"b2220_flat", "bore edge x 94", {94, 121}, {94, 122}},
    {"b2220_flat", "bore edge x 343", {343, 121}, {343, 122}},
    {"b2220_flat", "bore line, left", {94, 121}, {93, 121}},
    {"b2220_flat", "bore line, right", {343, 121}, {344, 121}},
    {"b2220_flat", "thickness, top", {10, 55}, {10, 54}},
    {"b2220_flat", "thickness, bottom", {10, 84}, {10, 85}},
    {"b2220_flat", "outside diameter, left", {55, 145}, {54, 145}},
    {"b2220_flat", "outside diameter, right", {382, 145}, {383, 145}},
    {"b2220_flat", "leader's bend", {381, 11}, {380, 11}},
    {"b2220_flat", "bolt hole x 61", {61, 84}, {61, 85}},
    {"b2220_flat", "bolt hole x 376", {376, 55}, {376, 54}},

    // Flange with a hub.
    {"b2220_hub", "hub's end face, left", {67, 35}, {66, 35}},
    {"b2220_hub", "hub's end face, right", {370, 35}, {371, 35}},
    {"b2220_hub", "lower face, left end", {35, 84}, {34, 84}},
    {"b2220_hub", "lower face, right end", {402, 84}, {403, 84}},
    {"b2220_hub", "bore edge x 79", {79, 121}, {79, 122}},
    {"b2220_hub", "bore edge x 358", {358, 121}, {358, 122}},
    {"b2220_hub", "bore edge x 79 at the hub's end", {79, 35}, {79, 34}},
    {"b2220_hub", "bore line, left", {79, 121}, {78, 121}},
    {"b2220_hub", "bore line, right", {358, 121}, {359, 121}},
    {"b2220_hub", "hub diameter, left", {67, 11}, {66, 11}},
    {"b2220_hub", "hub diameter, right", {370, 11}, {371, 11}},
    {"b2220_hub", "height over the hub, top", {426, 35}, {426, 34}},
    {"b2220_hub", "height over the hub, bottom", {426, 84}, {426, 85}},
    {"b2220_hub", "thickness, top", {10, 55}, {10, 54}},
    {"b2220_hub", "thickness, bottom", {10, 84}, {10, 85}},
    {"b2220_hub", "outside diameter, left", {35, 145}, {34, 145}},
    {"b2220_hub", "outside diameter, right", {402, 145}, {403, 145}},
    {"b2220_hub", "leader's bend", {399, 11}, {398, 11}},
    {"b2220_hub", "bolt hole x 42", {42, 84}, {42, 85}},
    {"b2220_hub", "bolt hole x 395", {395, 55}, {395, 54}},

    // O-ring grooves: the block, and each drawing's dimensions.
    {"b2406_1", "block's top, left", {14, 79}, {13, 79}},
    {"b2406_1", "block's right side", {111, 127}, {111, 128}},
    {"b2406_1", "larger diameter, left", {42, 14}, {41, 14}},
    {"b2406_1", "larger diameter, right", {84, 14}, {85, 14}},
    {"b2406_1", "extension line x 42, top", {42, 12}, {42, 11}},
    {"b2406_1", "smaller diameter, left", {47, 46}, {46, 46}},
    {"b2406_1", "smaller-diameter leader", {128, 46}, {129, 46}},
    {"b2406_1", "extension line x 47, top", {47, 44}, {47, 43}},
    {"b2406_1", "groove width, top", {144, 98}, {144, 97}},
    {"b2406_1", "groove width, bottom", {144, 131}, {144, 132}},
    {"b2406_1", "groove flank y 110, right", {146, 110}, {147, 110}},
    {"b2406_1", "groove flank y 118, extension's start", {87, 118}, {86, 118}, Grey},
    {"b2406_2", "larger diameter, left", {42, 14}, {41, 14}},
    {"b2406_2", "larger diameter, right", {84, 14}, {85, 14}},
    {"b2406_2", "smaller diameter, left", {47, 46}, {46, 46}},
    {"b2406_2", "smaller-diameter leader", {119, 46}, {120, 46}},
    {"b2406_2", "extension line x 79, top", {79, 44}, {79, 43}},
    {"b2406_2", "groove width, top", {144, 97}, {144, 96}},
    {"b2406_2", "groove width, bottom", {144, 130}, {144, 131}},
    {"b2406_2", "groove flank y 118, right", {146, 118}, {147, 118}},
    {"b2406_3", "diameter, left", {34, 46}, {33, 46}},
    {"b2406_3", "extension line x 34, top", {34, 44}, {34, 43}},
    {"b2406_3", "extension line x 92, bottom", {92, 92}, {92, 93}, Grey},
    {"b2406_3", "groove-width leader", {142, 46}, {143, 46}},
    {"b2406_3", "extension line x 102, top", {102, 44}, {102, 43}},
    {"b2406_3", "depth, top", {144, 83}, {144, 82}},
    {"b2406_3", "depth, bottom", {144, 114}, {144, 115}},
    {"b2406_3", "joint line as extension, start", {115, 95}, {114, 95}},
    {"b2406_3", "groove bottom as extension, start", {106, 101}, {105, 101}, Grey},
    {"b2406_3", "groove bottom as extension, end", {146, 101}, {147, 101}},
    {"b2406_3", "left groove's bottom", {23, 101}, {22, 101}, Grey},
    {"b2406_3", "right groove's bottom", {102, 101}, {103, 101}, Grey},
    {"b2406_4", "diameter, left", {27, 14}, {26, 14}},
    {"b2406_4", "diameter, right", {98, 14}, {99, 14}},
    {"b2406_4", "extension line x 27, top", {27, 12}, {27, 11}},
    {"b2406_4", "extension line x 98, bottom", {98, 92}, {98, 93}, Grey},
    {"b2406_4", "groove width, left", {75, 46}, {74, 46}},
    {"b2406_4", "groove width, right", {146, 46}, {147, 46}},
    {"b2406_4", "extension line x 88, top", {88, 44}, {88, 43}},
    {"b2406_4", "depth, top", {144, 83}, {144, 82}},
    {"b2406_4", "depth, bottom", {144, 114}, {144, 115}},
    {"b2406_4", "left groove's bottom", {27, 101}, {26, 101}, Grey},
    {"b2406_4", "right groove's bottom", {98, 101}, {99, 101}, Grey},

    // Retaining ring grooves.
    {"b2804_shaft", "groove width, left", {39, 14}, {38, 14}},
    {"b2804_shaft", "groove width, right", {68, 14}, {69, 14}},
    {"b2804_shaft", "extension line x 52, top", {52, 12}, {52, 11}},
    {"b2804_shaft", "extension line x 56, bottom", {56, 43}, {56, 44}},
    {"b2804_shaft", "end face to groove, left", {6, 144}, {5, 144}},
    {"b2804_shaft", "end face to groove, right", {64, 144}, {65, 144}},
    {"b2804_shaft", "extension line x 47, top", {47, 115}, {47, 114}},
    {"b2804_shaft", "extension line x 52, bottom", {52, 146}, {52, 147}},
    {"b2804_shaft", "groove diameter's extension y 48, start", {12, 48}, {11, 48}},
    {"b2804_shaft", "groove diameter's extension y 48, end", {49, 48}, {50, 48}, Grey},
    {"b2804_shaft", "groove diameter's extension y 110, end", {49, 110}, {50, 110}, Grey},
    {"b2804_shaft", "groove diameter, top", {15, 48}, {15, 47}},
    {"b2804_shaft", "groove diameter, bottom", {15, 110}, {15, 111}},
    {"b2804_shaft", "shaft diameter's extension y 47, start", {108, 47}, {107, 47}},
    {"b2804_shaft", "shaft diameter's extension y 47, end", {156, 47}, {157, 47}},
    {"b2804_shaft", "shaft diameter's extension y 111, end", {156, 111}, {157, 111}},
    {"b2804_shaft", "shaft diameter, top", {153, 47}, {153, 46}},
    {"b2804_shaft", "shaft diameter, bottom", {153, 111}, {153, 112}},
    {"b2804_shaft", "fitted diameter, top", {88, 22}, {88, 21}},
    {"b2804_shaft", "chain line y 34, left", {40, 34}, {39, 34}},
    {"b2804_shaft", "chain line y 124, right", {104, 124}, {105, 124}},
    {"b2804_shaft", "end face, top", {47, 47}, {47, 46}},
    {"b2804_shaft", "groove's flank x 52 at the surface", {52, 47}, {52, 46}},
    {"b2804_hole", "groove width, left", {38, 14}, {37, 14}},
    {"b2804_hole", "groove width, right", {67, 14}, {68, 14}},
    {"b2804_hole", "extension line x 51, top", {51, 12}, {51, 11}},
    {"b2804_hole", "extension line x 55, bottom", {55, 42}, {55, 43}},
    {"b2804_hole", "end face to groove, left", {2, 144}, {1, 144}},
    {"b2804_hole", "end face to groove, right", {63, 144}, {64, 144}},
    {"b2804_hole", "end face, top", {46, 30}, {46, 29}},
    {"b2804_hole", "end face, bottom", {46, 146}, {46, 147}},
    {"b2804_hole", "extension line x 51, lower top", {51, 116}, {51, 115}},
    {"b2804_hole", "extension line x 51, bottom", {51, 146}, {51, 147}},
    {"b2804_hole", "groove diameter's extension y 45, start", {12, 45}, {11, 45}},
    {"b2804_hole", "groove diameter's extension y 113, end", {48, 113}, {49, 113}},
    {"b2804_hole", "groove diameter, top", {14, 45}, {14, 44}},
    {"b2804_hole", "groove diameter, bottom", {14, 113}, {14, 114}},
    {"b2804_hole", "bore diameter's extension y 47, start", {107, 47}, {106, 47}},
    {"b2804_hole", "bore diameter's extension y 111, end", {154, 111}, {155, 111}},
    {"b2804_hole", "bore diameter, top", {152, 47}, {152, 46}},
    {"b2804_hole", "bore diameter, bottom", {152, 111}, {152, 112}},
    {"b2804_hole", "fitted diameter, bottom", {84, 150}, {84, 151}},
    {"b2804_hole", "chain line y 60, left", {38, 60}, {37, 60}},
    {"b2804_hole", "chain line y 98, right, past the break", {103, 98}, {104, 98}},
    {"b2804_hole", "groove bottom y 45", {53, 45}, {53, 44}},
    {"b2804_hole", "groove bottom y 113", {53, 113}, {53, 114}},

    // Steel sections.
    {"g3192_channel", "height, top", {14, 44}, {14, 43}},
    {"g3192_channel", "height, bottom", {14, 196}, {14, 197}},
    {"g3192_channel", "flange width, left", {44, 14}, {43, 14}},
    {"g3192_channel", "flange width, right", {120, 14}, {121, 14}},
    {"g3192_channel", "web thickness runs on", {126, 105}, {127, 105}},
    {"g3192_channel", "flange thickness runs on", {86, 226}, {86, 227}},
    {"g3192_channel", "fillet leader's stroke, right", {158, 134}, {159, 134}},
    {"g3192_channel", "fillet leader's stroke, left", {103, 134}, {102, 134}},
    {"g3192_channel", "toe leader's stroke, left", {141, 166}, {140, 166}},
    {"g3192_channel", "web's outer face, top", {44, 44}, {43, 44}},
    {"g3192_channel", "flange's end, bottom", {120, 196}, {121, 196}},
    {"g3192_h", "height, top", {13, 44}, {13, 43}},
    {"g3192_h", "height, bottom", {13, 196}, {13, 197}},
    {"g3192_h", "flange width, left", {44, 14}, {43, 14}},
    {"g3192_h", "flange width, right", {120, 14}, {121, 14}},
    {"g3192_h", "web thickness runs on", {134, 135}, {135, 135}},
    {"g3192_h", "flange thickness runs on", {61, 227}, {61, 228}},
    {"g3192_h", "fillet leader's stroke, right", {145, 165}, {145, 166}},
    {"g3192_h", "fillet leader's stroke, left", {105, 165}, {104, 165}},
    {"g3192_h", "web face x 78", {78, 100}, {79, 100}, Grey},
    {"g3192_h", "web face x 85", {85, 100}, {84, 100}, Grey},
    {"g3192_i", "height, top", {14, 44}, {14, 43}},
    {"g3192_i", "height, bottom", {14, 196}, {14, 197}},
    {"g3192_i", "flange width, left", {44, 14}, {43, 14}},
    {"g3192_i", "flange width, right", {158, 14}, {159, 14}},
    {"g3192_i", "web thickness runs on", {183, 105}, {184, 105}},
    {"g3192_i", "flange thickness runs on", {71, 229}, {71, 230}},
    {"g3192_i", "web face x 97", {97, 120}, {98, 120}, Grey},
    {"g3192_i", "web face x 105", {105, 120}, {104, 120}, Grey},
    {"g3192_angle", "height, top", {13, 13}, {13, 12}},
    {"g3192_angle", "height, bottom", {13, 105}, {13, 106}},
    {"g3192_angle", "leg thickness runs on", {114, 44}, {115, 44}},
    {"g3192_angle", "upright leg's top", {43, 13}, {42, 13}},
    {"g3192_angle", "lying leg's lower face", {43, 105}, {42, 105}},

    // Bolt and nut.
    {"b1176_bolt", "across corners, left", {46, 14}, {45, 14}},
    {"b1176_bolt", "across corners, right", {110, 14}, {111, 14}},
    {"b1176_bolt", "extension line x 46, top", {46, 12}, {46, 11}},
    {"b1176_bolt", "extension line x 110, bottom", {110, 71}, {110, 72}},
    {"b1176_bolt", "across flats, top", {14, 46}, {14, 45}},
    {"b1176_bolt", "across flats, bottom", {14, 101}, {14, 102}},
    {"b1176_bolt", "extension line y 46", {59, 46}, {60, 46}},
    {"b1176_bolt", "extension line y 101, start", {12, 101}, {11, 101}},
    {"b1176_bolt", "head height, top", {14, 132}, {14, 131}},
    {"b1176_bolt", "head height, bottom", {14, 155}, {14, 156}},
    {"b1176_bolt", "extension line y 155", {43, 155}, {44, 155}},
    {"b1176_bolt", "shank dimension, left", {10, 203}, {9, 203}},
    {"b1176_bolt", "shank dimension, right", {108, 203}, {109, 203}},
    {"b1176_bolt", "head, side view, bottom left", {46, 155}, {45, 155}},
    {"b1176_bolt", "head, side view, bottom right", {110, 155}, {111, 155}},
    {"b1176_nut", "across corners, left", {46, 15}, {45, 15}},
    {"b1176_nut", "across corners, right", {110, 15}, {111, 15}},
    {"b1176_nut", "extension line x 110, top", {110, 12}, {110, 11}},
    {"b1176_nut", "across flats, top", {14, 47}, {14, 46}},
    {"b1176_nut", "across flats, bottom", {14, 102}, {14, 103}},
    {"b1176_nut", "extension line y 102", {59, 102}, {60, 102}},
    {"b1176_nut", "height, top", {14, 130}, {14, 129}},
    {"b1176_nut", "height, bottom", {14, 155}, {14, 156}},
    {"b1176_nut", "extension line y 130", {12, 130}, {11, 130}},
    {"b1176_nut", "extension line y 155", {43, 155}, {44, 155}},
    {"b1176_nut", "side view, top right", {110, 130}, {111, 130}},
    {"b1176_socket", "surface line, left piece", {12, 137}, {11, 137}},
    {"b1176_socket", "surface line, left piece's end", {33, 137}, {34, 137}},
    {"b1176_socket", "surface line, right piece", {37, 137}, {36, 137}},
    {"b1176_socket", "surface line, right end", {110, 137}, {111, 137}},
    {"b1176_socket", "counterbore wall x 47", {47, 172}, {47, 173}},
    {"b1176_socket", "counterbore wall x 103", {103, 172}, {103, 173}},
    {"b1176_socket", "head's chamfer line", {49, 141}, {48, 141}},
    {"b1176_socket", "thin line x 49, top", {49, 175}, {49, 174}},
    {"b1176_socket", "thin line x 49, bottom", {49, 223}, {49, 224}},
    {"b1176_socket", "thin line x 101, top", {101, 175}, {101, 174}},
    {"b1176_socket", "thin line x 101, bottom", {101, 223}, {101, 224}},
    {"b1176_socket", "counterbore diameter, left", {47, 104}, {46, 104}},
    {"b1176_socket", "counterbore diameter, right", {103, 104}, {104, 104}},
    {"b1176_socket", "extension line x 47, top", {47, 102}, {47, 101}},
    {"b1176_socket", "counterbore depth, top", {14, 125}, {14, 124}},
    {"b1176_socket", "counterbore depth, bottom", {14, 185}, {14, 186}},
    {"b1176_socket", "extension line y 172, start", {12, 172}, {11, 172}},
    {"b1176_socket", "head height, top", {136, 139}, {136, 138}},
    {"b1176_socket", "head height, bottom", {136, 172}, {136, 173}},
    {"b1176_socket", "extension line y 139, end", {138, 139}, {139, 139}},
    {"b1176_socket", "extension line y 172, from the right", {107, 172}, {106, 172}},
    {"b1176_socket", "extension line y 172, end", {138, 172}, {139, 172}},
    {"b1176_socket", "below the head, left", {36, 220}, {35, 220}},
    {"b1176_socket", "below the head, right", {146, 220}, {146, 221}},
};

const Spot kSpots[] = {
    // The part in grey, the key and the O-ring in cyan, and lines the
    // drawings place without an end to probe.
    {"b1301", "the key", {72, 50}, Cyan},
    {"b1301", "the key in the shaft keyway", {86, 64}, Cyan},
    {"b1301", "the surface line across the key", {79, 56}, Black},
    {"b1301", "the key's top left corner", {69, 47}, Black},
    {"b1301", "the key's bottom right corner", {89, 67}, Black},
    {"b1301", "hub keyway depth: the arrows at the key's top", {14, 47}, Black},
    {"b1301", "hub keyway depth: the arrows at the surface", {14, 56}, Black},
    {"b1301", "shaft keyway depth: the arrows at the surface", {144, 56}, Black},
    {"b1301", "shaft keyway depth: the arrows at the key's bottom", {144, 67}, Black},
    {"b1301", "the shaft", {60, 100}, Grey},
    {"b1301", "the shaft's outline, left", {47, 92}, Black},
    {"b1301", "outside the shaft", {45, 92}, White},
    {"b2220_flat", "the body", {100, 70}, Grey},
    {"b2220_flat", "the body's corner", {55, 55}, Black},
    {"b2220_flat", "the bore edge through the body", {94, 70}, Black},
    {"b2220_flat", "below the body, inside the bore", {200, 100}, White},
    {"b2220_flat", "the leader, from the hole's centre line", {369, 63}, Black},
    {"b2220_flat", "the leader, at the right edge", {519, 11}, Black},
    {"b2220_hub", "the hub", {200, 45}, Grey},
    {"b2220_hub", "the plate", {60, 70}, Grey},
    {"b2220_hub", "beside the hub", {50, 45}, White},
    {"b2220_hub", "the leader, from the hole's centre line", {387, 63}, Black},
    {"b2220_hub", "the leader, at the right edge", {519, 11}, Black},
    {"b2406_1", "the block", {20, 85}, Grey},
    {"b2406_1", "the narrow part", {35, 140}, Grey},
    {"b2406_1", "beside the narrow part", {25, 140}, White},
    {"b2406_1", "the joint line", {20, 95}, Black},
    {"b2406_1", "the O-ring, left", {43, 111}, Cyan},
    {"b2406_1", "the O-ring, left", {46, 117}, Cyan},
    {"b2406_1", "the O-ring, right", {80, 111}, Cyan},
    {"b2406_1", "the O-ring, right", {83, 117}, Cyan},
    {"b2406_1", "the groove's bottom x 47", {47, 114}, Black},
    {"b2406_1", "the groove's bottom x 79", {79, 114}, Black},
    {"b2406_1", "the groove's flank y 110", {45, 110}, Black},
    {"b2406_1", "the groove's flank y 118", {82, 118}, Black},
    {"b2406_1", "the inner member's surface x 42", {42, 140}, Black},
    {"b2406_1", "the inner member's surface x 84", {84, 140}, Black},
    {"b2406_2", "the O-ring, left", {43, 111}, Cyan},
    {"b2406_2", "the O-ring, right", {83, 117}, Cyan},
    {"b2406_2", "the groove's bottom x 42", {42, 114}, Black},
    {"b2406_2", "the groove's bottom x 84", {84, 114}, Black},
    {"b2406_2", "the inner member's surface x 47", {47, 140}, Black},
    {"b2406_2", "the inner member's surface x 79", {79, 140}, Black},
    {"b2406_3", "the O-ring, left", {24, 96}, Cyan},
    {"b2406_3", "the O-ring, left", {33, 100}, Cyan},
    {"b2406_3", "the O-ring, right", {93, 96}, Cyan},
    {"b2406_3", "the O-ring, right", {101, 100}, Cyan},
    {"b2406_3", "the left groove's flanks", {23, 98}, Black},
    {"b2406_3", "the left groove's flanks", {34, 98}, Black},
    {"b2406_3", "the right groove's flanks", {92, 98}, Black},
    {"b2406_3", "the right groove's flanks", {102, 98}, Black},
    {"b2406_4", "the O-ring, left", {28, 96}, Cyan},
    {"b2406_4", "the O-ring, left", {37, 100}, Cyan},
    {"b2406_4", "the O-ring, right", {89, 96}, Cyan},
    {"b2406_4", "the O-ring, right", {97, 100}, Cyan},
    {"b2406_4", "the left groove's flanks", {27, 98}, Black},
    {"b2406_4", "the left groove's flanks", {38, 98}, Black},
    {"b2406_4", "the right groove's flanks", {88, 98}, Black},
    {"b2406_4", "the right groove's flanks", {98, 98}, Black},
    {"b2804_shaft", "the shaft", {70, 70}, Grey},
    {"b2804_shaft", "the groove, cut into the surface", {54, 47}, White},
    {"b2804_shaft", "the groove's bottom y 48", {54, 48}, Black},
    {"b2804_shaft", "the groove's bottom y 110", {54, 110}, Black},
    {"b2804_shaft", "the collar", {50, 60}, Grey},
    {"b2804_shaft", "the surface y 111", {80, 111}, Black},
    {"b2804_shaft", "the fitted diameter's arrow at y 34", {88, 34}, Black},
    {"b2804_shaft", "the fitted diameter's arrow at y 124", {88, 124}, Black},
    {"b2804_hole", "the bore", {70, 70}, Grey},
    {"b2804_hole", "the groove, beyond the bore line", {53, 46}, Grey},
    {"b2804_hole", "the collar", {48, 70}, Grey},
    {"b2804_hole", "before the end face", {44, 70}, White},
    {"b2804_hole", "the fitted diameter's arrow at y 60", {84, 60}, Black},
    {"b2804_hole", "the fitted diameter's arrow at y 98", {84, 98}, Black},
    {"g3192_channel", "the web", {48, 120}, Grey},
    {"g3192_channel", "the web's inner face", {52, 120}, Black},
    {"g3192_channel", "the flange", {100, 192}, Grey},
    {"g3192_channel", "the web-thickness arrow at x 44", {44, 105}, Black},
    {"g3192_channel", "the web-thickness arrow at x 52", {52, 105}, Black},
    {"g3192_channel", "the toe leader's stroke, right edge", {160, 166}, Black},
    {"g3192_channel", "the fillet leader's arrow on the fillet", {54, 179}, Black},
    {"g3192_channel", "the toe leader's arrow on the toe", {119, 188}, Black},
    {"g3192_h", "the web", {81, 120}, Grey},
    {"g3192_h", "the upper flange", {100, 50}, Grey},
    {"g3192_h", "beside the web", {70, 120}, White},
    {"g3192_h", "the lower flange's faces", {61, 186}, Black},
    {"g3192_h", "the lower flange's faces", {61, 196}, Black},
    {"g3192_h", "the fillet leader's arrow on the fillet", {86, 185}, Black},
    {"g3192_i", "the web", {101, 120}, Grey},
    {"g3192_i", "the fillet leader's stroke, right edge", {198, 135}, Black},
    {"g3192_i", "the toe leader's stroke, right edge", {198, 166}, Black},
    {"g3192_i", "the lower flange's outer face", {71, 196}, Black},
    {"g3192_i", "the fillet leader's arrow on the fillet", {107, 179}, Black},
    {"g3192_i", "the toe leader's arrow on the toe", {157, 187}, Black},
    {"g3192_i", "the flange-thickness arrow on the sloping face", {71, 183}, Black},
    {"g3192_angle", "the upright leg", {48, 60}, Grey},
    {"g3192_angle", "the lying leg", {100, 100}, Grey},
    {"g3192_angle", "the leg's faces", {43, 44}, Black},
    {"g3192_angle", "the leg's faces", {53, 44}, Black},
    {"g3192_angle", "the toe leader's stroke, right edge", {175, 74}, Black},
    {"g3192_angle", "the toe leader's arrow on the toe", {133, 96}, Black},
    {"b1176_bolt", "the head, top view", {70, 90}, Grey},
    {"b1176_bolt", "the head, side view", {55, 140}, Grey},
    {"b1176_bolt", "the shank between its inner lines", {70, 180}, Grey},
    {"b1176_bolt", "between the outer and inner lines", {61, 180}, White},
    {"b1176_bolt", "between the outer and inner lines", {95, 180}, White},
    {"b1176_bolt", "the shank's lines", {60, 180}, Black},
    {"b1176_bolt", "the shank's lines", {62, 180}, Black},
    {"b1176_bolt", "the shank's lines", {94, 180}, Black},
    {"b1176_bolt", "the shank's lines", {96, 180}, Black},
    {"b1176_bolt", "the hexagon's flats", {70, 46}, Black},
    {"b1176_bolt", "the hexagon's corners", {46, 74}, Black},
    {"b1176_bolt", "the hexagon's corners", {110, 74}, Black},
    {"b1176_bolt", "beside the corners", {45, 73}, White},
    {"b1176_bolt", "beside the corners", {111, 73}, White},
    {"b1176_bolt", "the hexagon's flats", {70, 101}, Black},
    {"b1176_nut", "the nut, top view", {60, 90}, Grey},
    {"b1176_nut", "the threaded hole", {75, 70}, White},
    {"b1176_nut", "the nut, side view", {55, 140}, Grey},
    {"b1176_nut", "the hexagon's flats", {70, 47}, Black},
    {"b1176_nut", "the hexagon's flats", {70, 102}, Black},
    {"b1176_socket", "the head, top view", {60, 30}, Grey},
    {"b1176_socket", "the head, left", {49, 40}, Black},
    {"b1176_socket", "left of the head", {48, 40}, White},
    {"b1176_socket", "the head, right", {100, 40}, Black},
    {"b1176_socket", "right of the head", {101, 40}, White},
    {"b1176_socket", "the head, top", {73, 16}, Black},
    {"b1176_socket", "above the head", {73, 15}, White},
    {"b1176_socket", "the head, bottom", {73, 67}, Black},
    {"b1176_socket", "below the head", {73, 68}, White},
    {"b1176_socket", "the head, side view", {60, 150}, Grey},
    {"b1176_socket", "between the head and the counterbore", {48, 150}, White},
    {"b1176_socket", "above the chamfer line", {60, 140}, Grey},
    {"b1176_socket", "the head's top", {60, 139}, Black},
    {"b1176_socket", "the shank between its inner lines", {70, 200}, Grey},
    {"b1176_socket", "between the outer and inner lines", {58, 200}, White},
    {"b1176_socket", "the shank's lines", {57, 200}, Black},
    {"b1176_socket", "the shank's lines", {93, 200}, Black},
    {"b1176_socket", "the arrows below the head", {49, 220}, Black},
    {"b1176_socket", "the arrows below the head", {101, 220}, Black},
};

} // namespace

class TestDrawings : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheDrawingsColours_data();
    void onlyTheDrawingsColours();
    void linesEndWhereTheyArePlaced();
    void pixelsThatTheDrawingsFix();
};

void TestDrawings::onlyTheDrawingsColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("cyan");
    const struct
    {
        const char *name;
        QSize size;
        bool cyan;
    } drawings[] = {
        {"b1176_bolt", {122, 236}, false},   {"b1176_nut", {122, 167}, false},
        {"b1176_socket", {147, 243}, false}, {"b1301", {155, 165}, true},
        {"b2220_flat", {520, 153}, false},   {"b2220_hub", {520, 153}, false},
        {"b2406_1", {155, 180}, true},       {"b2406_2", {155, 180}, true},
        {"b2406_3", {155, 180}, true},       {"b2406_4", {155, 180}, true},
        {"b2804_hole", {164, 155}, false},   {"b2804_shaft", {165, 155}, false},
        {"g3192_channel", {161, 237}, false}, {"g3192_h", {146, 237}, false},
        {"g3192_i", {199, 237}, false},      {"g3192_angle", {176, 115}, false},
    };
    for (const auto &d : drawings)
        QTest::newRow(d.name) << QString(d.name) << d.size << d.cyan;
}

// White ground, black lines, the part grey; the key and the O-ring cyan.
// Not a pixel of any shade between: no smoothing anywhere.
void TestDrawings::onlyTheDrawingsColours()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, cyan);
    const QImage image = drawing(name.toLatin1().constData());
    QCOMPARE(image.size(), size);
    QSet<QRgb> expected{White, Black, Grey};
    if (cyan)
        expected.insert(Cyan);
    QSet<QRgb> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = colourAt(image, {x, y});
            if (!expected.contains(colour))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3")
                                     .arg(x).arg(y).arg(colour, 6, 16, QLatin1Char('0'))));
            found.insert(colour);
        }
    }
    QCOMPARE(found, expected);
}

void TestDrawings::linesEndWhereTheyArePlaced()
{
    QStringList wrong;
    for (const LineEnd &e : kLineEnds) {
        const QImage image = drawing(e.drawing);
        QVERIFY2(!image.isNull(), e.drawing);
        if (colourAt(image, e.end) != Black)
            wrong << QStringLiteral("%1, %2: (%3, %4) is not black")
                         .arg(e.drawing, e.line).arg(e.end.x()).arg(e.end.y());
        if (colourAt(image, e.beyond) != e.behind)
            wrong << QStringLiteral("%1, %2: the line runs on to (%3, %4)")
                         .arg(e.drawing, e.line).arg(e.beyond.x()).arg(e.beyond.y());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

void TestDrawings::pixelsThatTheDrawingsFix()
{
    QStringList wrong;
    for (const Spot &s : kSpots) {
        const QImage image = drawing(s.drawing);
        QVERIFY2(!image.isNull(), s.drawing);
        const QRgb colour = colourAt(image, s.at);
        if (colour != s.colour)
            wrong << QStringLiteral("%1, %2: (%3, %4) is #%5")
                         .arg(s.drawing, s.what)
                         .arg(s.at.x()).arg(s.at.y())
                         .arg(colour, 6, 16, QLatin1Char('0'));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDrawings)
#include "test_drawings.moc"
