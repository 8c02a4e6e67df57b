// The floor-map editor's model: automatic places, the canvas, dragging with its clamps and the
// snap, new tables' numbers and places, the dialog's edits, deletion and the layout body.
#include "restaurant/domain/rst_floor_editor_model.h"

#include <gtest/gtest.h>

namespace kelu {
namespace {

using Json = nlohmann::ordered_json;

// Loads floor and table JSON into the editor's model, changes it the way the editor does and
// checks both the tables it holds and the body it produces. Tables are addressed by their index in
// the loaded order, not by id, so a removal shifts the indexes after it. A model may be loaded
// more than once, and what it holds from the earlier load can matter for the canvas. Dragging and
// releasing are separate steps: the first clamps, the second snaps.
Json table(std::int64_t id, double x, double y, const char *number = "1") {
    return Json{{"id", id}, {"number", number}, {"x", x}, {"y", y}};
}

std::vector<std::pair<double, double>> places(const RstFloorEditorModel &model) {
    std::vector<std::pair<double, double>> out;
    for (const RstEditTable &t : model.tables()) out.emplace_back(t.x, t.y);
    return out;
}

// Automatic places start at 40, 40 and step 130 across and 110 down. Only tables with both
// coordinates 0 take one: the table at 200, 0 keeps its place and uses up no slot, so id 10 is the
// ninth and opens the second row at 40, 150.
TEST(RstFloorEditorModel, TablesAtTheOriginArePlacedEightToARow) {
    Json tables = Json::array({table(1, 0, 0), table(2, 0, 0), table(3, 0, 0), table(4, 200, 0)});
    for (int n = 5; n <= 10; ++n) tables.push_back(table(n, 0, 0));
    RstFloorEditorModel model;
    // The layout arrives here as a JSON text. Its width of 250 is raised to the least width of
    // 300, and the missing height and version fall back to 800 and 1. Placing tables automatically
    // does not mark the model as changed.
    model.load(Json{{"layout_json", "{\"width\": 250}"}}, tables);
    const auto at = places(model);
    EXPECT_EQ(at[0], std::make_pair(40.0, 40.0));
    EXPECT_EQ(at[1], std::make_pair(170.0, 40.0));
    EXPECT_EQ(at[2], std::make_pair(300.0, 40.0));
    EXPECT_EQ(at[3], std::make_pair(200.0, 0.0));
    EXPECT_EQ(at[9], std::make_pair(40.0, 150.0));  // the ninth at the origin
    EXPECT_EQ(model.width(), 300);
    EXPECT_EQ(model.height(), 800);
    EXPECT_EQ(model.version(), 1);
    EXPECT_FALSE(model.dirty());
}

TEST(RstFloorEditorModel, ALayoutThatIsNoObjectKeepsTheCanvas) {
    RstFloorEditorModel model;
    // The layout may also be an object instead of a text.
    model.load(Json{{"layout_json", {{"width", 900}, {"height", 500}}}, {"layout_version", 4}}, Json::array());
    EXPECT_EQ(model.width(), 900);
    // The same model is loaded again on purpose. A text that does not parse, one that parses to an
    // array and a plain number all leave the 900 by 500 of the first load in place.
    for (const Json &layout : {Json("not json"), Json("[]"), Json(12)}) {
        model.load(Json{{"layout_json", layout}}, Json::array());
        EXPECT_EQ(model.width(), 900) << layout.dump();
        EXPECT_EQ(model.height(), 500) << layout.dump();
    }
    // A new model has no earlier canvas, so the default width of 1200 shows. A table width of 30
    // is raised to 40, a missing one becomes 100, and an id sent as text is read as a number.
    RstFloorEditorModel fresh;
    fresh.load(Json{{"layout_json", "[]"}}, Json::array({{{"id", 1}, {"w", 30}}, {{"id", "2"}}}));
    EXPECT_EQ(fresh.width(), 1200);
    EXPECT_EQ(fresh.tables()[0].w, 40);
    EXPECT_EQ(fresh.tables()[1].w, 100);
    EXPECT_EQ(fresh.tables()[1].id, 2);
}

TEST(RstFloorEditorModel, DraggingKeepsTheCentreOnTheCanvasAndTheReleaseSnaps) {
    RstFloorEditorModel model;
    model.load(Json::object(), Json::array({{{"id", 1}, {"x", 100}, {"y", 100}, {"w", 100}},
                                            {{"id", 2}, {"x", 100}, {"y", 100}, {"w", 70}}}));
    // The left limit is minus half the table's width, so a table 100 wide stops at -50 and one 70
    // wide at -35. The y of 103 is not snapped until the release brings it back to 100.
    model.drag(0, -1000, 3);
    EXPECT_EQ(model.tables()[0].x, -50);
    model.release(0);
    EXPECT_EQ(model.tables()[0].x, -50);
    EXPECT_EQ(model.tables()[0].y, 100);
    model.drag(1, -1000, 0);
    EXPECT_EQ(model.tables()[1].x, -35);
    // Snapping goes to the nearest ten with halves away from zero, so -35 becomes -40 and the
    // table rests 5 beyond the limit of the drag.
    model.release(1);
    EXPECT_EQ(model.tables()[1].x, -40);
    model.drag(1, 1e6, 1e6);
    // The right and lower limits are the canvas less half the table: 1200 - 35 and, with the
    // default height of 70, 800 - 35.
    EXPECT_EQ(model.tables()[1].x, 1200 - 35);
    EXPECT_EQ(model.tables()[1].y, 800 - 35);
    EXPECT_TRUE(model.dirty());
    EXPECT_EQ(RstFloorEditorModel::snap(125), 130);
    EXPECT_EQ(RstFloorEditorModel::snap(-125), -130);
}

TEST(RstFloorEditorModel, NewTablesTakeTheFirstFreeNumberAndAFreePlace) {
    RstFloorEditorModel numbered;
    numbered.load(Json::object(), Json::array({table(1, 500, 500, "T1"), table(2, 600, 500, "T2"), table(3, 700, 500, "T4")}));
    // The search starts at the table count plus one, not at the lowest gap: three tables try T4,
    // find it taken and get T5, though T3 is free. Two tables with lettered names give T3.
    EXPECT_EQ(numbered.tables()[numbered.addTable()].number, "T5");
    RstFloorEditorModel lettered;
    lettered.load(Json::object(), Json::array({table(1, 500, 500, "A"), table(2, 600, 500, "B")}));
    EXPECT_EQ(lettered.tables()[lettered.addTable()].number, "T3");

    RstFloorEditorModel crowded;
    // A free place is one not close to another table's corner, which still allows overlap: the
    // table at 85, 70 is 100 by 70 by default and covers the point 120, 120 where the new one
    // goes.
    crowded.load(Json::object(), Json::array({table(1, 45, 30, "1"), table(2, 85, 70, "2")}));
    const RstEditTable &added = crowded.tables()[crowded.addTable()];
    EXPECT_EQ(std::make_pair(added.x, added.y), std::make_pair(120.0, 120.0));
    EXPECT_FALSE(added.id);
    EXPECT_EQ(added.capacity, 4);
    EXPECT_EQ(added.w, 100);
    EXPECT_EQ(added.h, 70);
}

TEST(RstFloorEditorModel, EditsDeletionAndTheBody) {
    RstFloorEditorModel model;
    model.load(Json{{"layout_version", 3}, {"layout_json", {{"width", 600}, {"height", 400}}}},
               Json::array({{{"id", 7}, {"number", "5"}, {"x", 10}, {"y", 10}, {"w", 90}, {"h", 60}, {"rotation", 15}, {"status", "OCCUPIED"}},
                            {{"id", 8}, {"number", "5 "}, {"x", 200}, {"y", 10}},
                            {{"id", 9}, {"number", "9"}, {"x", 300}, {"y", 10}, {"status", "RESERVED"}}}));
    // Loaded numbers are compared as they stand, so 5 with a trailing blank differs from 5.
    EXPECT_FALSE(model.hasDuplicateNumbers());
    // The dialog's number is trimmed, and choosing round sets the height to the width. A number of
    // blanks, as in the next edit, leaves the old one.
    model.applyEdit(1, "  12 ", 6, true);
    EXPECT_EQ(model.tables()[1].number, "12");
    EXPECT_EQ(model.tables()[1].h, model.tables()[1].w);
    model.applyEdit(1, "   ", 6, false);
    EXPECT_EQ(model.tables()[1].number, "12");
    EXPECT_EQ(model.tables()[1].h, 100);  // the height stays the width it became
    EXPECT_FALSE(model.remove(0));        // a live session
    // Removing a stored table records its id for the body's list of deleted ids.
    EXPECT_TRUE(model.remove(2));         // a reserved table has none
    const std::size_t added = model.addTable();
    // A table that was added and removed again has no id, so the deleted ids below hold only 9.
    EXPECT_TRUE(model.remove(added));
    EXPECT_EQ(RstFloorEditorModel::seatsUp(100), 100);
    // The seat steps stay within 1 and 100, and a count already above the range is brought back to
    // 100.
    EXPECT_EQ(RstFloorEditorModel::seatsUp(150), 100);
    EXPECT_EQ(RstFloorEditorModel::seatsDown(1), 1);
    const Json body = model.body();
    EXPECT_EQ(body["layout_version"], 3);
    EXPECT_EQ(body["layout_json"].dump(), R"({"width":600.0,"height":400.0,"background":null})");
    EXPECT_EQ(body["deleted_table_ids"], Json::array({9}));
    ASSERT_EQ(body["tables"].size(), 2u);
    // The body gives coordinates and sizes as decimals and leaves out the status, which the editor
    // only reads.
    EXPECT_EQ(body["tables"][0].dump(),
              R"({"id":7,"number":"5","capacity":4,"shape":"RECT","x":10.0,"y":10.0,"w":90.0,"h":60.0,"rotation":15.0})");
    // Index 1 is still id 8, because the tables removed came after it. Its new number now equals
    // that of index 0.
    model.applyEdit(1, "5", 2, false);
    EXPECT_TRUE(model.hasDuplicateNumbers());
}


// A table is drawn round for the wire text "ROUND" alone; a shape this program does not know is
// drawn as a rectangle and goes back to the hub as it came, until the dialog sets the shape.
TEST(RstFloorEditorModel, TheShapeIsDrawnFromItsWireTextAndAnUnknownOneGoesBackAsItCame) {
    struct Case {
        // A null shape stands for a table sent without the key, which is drawn and written back as
        // RECT.
        Json shape;
        RstTableShape drawn;
        const char *written;
    };
    for (const Case &c : {Case{"ROUND", RstTableShape::round, "ROUND"}, Case{"RECT", RstTableShape::rect, "RECT"},
                          Case{"round", RstTableShape::rect, "round"}, Case{"OVAL", RstTableShape::rect, "OVAL"},
                          Case{Json(), RstTableShape::rect, "RECT"}}) {
        SCOPED_TRACE(c.shape.dump());
        RstFloorEditorModel model;
        Json one = table(1, 10, 10);
        if (!c.shape.is_null()) one["shape"] = c.shape;
        model.load(Json::object(), Json::array({one}));
        EXPECT_EQ(model.tables()[0].shape, c.drawn);
        EXPECT_EQ(model.body()["tables"][0]["shape"], c.written);
        model.applyEdit(0, "1", 4, true);
        EXPECT_EQ(model.tables()[0].shape, RstTableShape::round);
        EXPECT_EQ(model.body()["tables"][0]["shape"], "ROUND");
        // Once the dialog has set a shape, the text that came is gone: a table loaded as OVAL is
        // now written as RECT.
        model.applyEdit(0, "1", 4, false);
        EXPECT_EQ(model.body()["tables"][0]["shape"], "RECT");
    }
}

}  // namespace
}  // namespace kelu
