/*
 * Checks how a Mesh is stored as JSON: what the reader accepts, repairs or refuses, and what the
 * tree writer and the text writer put out. The tests share one stored square face and a floor of
 * five rooms. They change either the stored document before reading it or the mesh after reading
 * it, then write and compare. Links are stored as positions in the vertex, edge, face and room
 * lists, so a document only makes sense together with the floor it is read against. The last test
 * sends single heat-loss records through both the mesh reader and the wall reader.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mesh/Mesh.h"
#include "model/CNormalWall.h"
#include "model/CWallSection.h"
#include "model/WallPerimeterInfo.h"
#include "model/json/PlanJson.h"
#include "tests/mesh/RealMeshPlan.h"

namespace tarvex_test {
namespace {

using nlohmann::json;
using Tarvex::mesh::Mesh;
using Tarvex::mesh::MeshEdgeHeatLossSection;

// A square face of 3000 on the floor's first room, in the stored form.
json SquareMesh()
{
    json edges = json::array();
    // Edge i starts at vertex i, and the remainder closes the ring: edge 3 is followed by (3 + 1)
    // % 4 = 0.
    for (int i = 0; i < 4; ++i)
        edges.push_back({{"face", 0}, {"start", i}, {"next", (i + 1) % 4}, {"int", 0}, {"ext", 0}});
    // Each vertex is written as x, y and the position of an edge that starts there, so "0,3000,3"
    // is the corner where edge 3 begins. Tests that change the number of edges or vertices have to
    // keep these positions in step.
    return {{"vertices", "0,0,0 3000,0,1 3000,3000,2 0,3000,3"},
            {"edges", edges},
            {"faces", json::array({{{"edge", 0}, {"room", 0}}})}};
}

// Supplies the floor that stored room positions refer to. The number of rooms matters: positions 0
// to 4 exist, and one test uses 5 as the first position past the end.
struct MeshJsonFloor : RealMeshPlan {
    MeshJsonFloor()
    {
        for (int i = 0; i < 5; ++i)
            rectangle(i * 5000, 0, 3000, 3000);
    }
    std::unique_ptr<Mesh> read(const json& stored)
    {
        // The mesh gets a plain pointer to the fixture's floor, so the fixture is declared before
        // the mesh in each test and outlives it. If the read throws, the half-read mesh is
        // released here and the caller receives nothing.
        auto mesh = std::make_unique<Mesh>(floor.get());
        mesh->m_ReadJson(stored);
        return mesh;
    }
};

TEST(MeshJson, WritesListPositionsAndOnlyTheKeysThatHoldSomething)
{
    MeshJsonFloor f;
    auto mesh = f.read(SquareMesh());
    // The fields are start, type, user-set flag and wall height. The first section has height 0
    // and is expected without a "wallHeight" key, the second has 2400 and must carry it.
    mesh->m_edges[0]->m_heatLossSections = {{0, 1, false, 0}, {1000, 4, true, 2400}};
    const json written = mesh->m_WriteJson();
    EXPECT_EQ(written.at("vertices"), "0,0,0 3000,0,1 3000,3000,2 0,3000,3");
    EXPECT_EQ(written.at("faces"), json::parse(R"([{"edge":0,"room":0}])"));
    const json& first = written.at("edges").at(0);
    // A link to no opposite edge is left out of the record altogether, and so is an empty section
    // list on edge 1 below.
    EXPECT_FALSE(first.contains("opp"));
    EXPECT_EQ(first.at("hli"), json::parse(R"([{"start":0,"heatLossType":1,"hasUserSetSize":false},
                                             {"start":1000,"heatLossType":4,"hasUserSetSize":true,"wallHeight":2400}])"));
    EXPECT_FALSE(written.at("edges").at(1).contains("hli"));
    // A diff between equal documents is an empty array, so this proves that reading and writing
    // again changes nothing. On failure the printed patch shows which keys differ.
    EXPECT_EQ(json::diff(f.read(written)->m_WriteJson(), written), json::array());
}

// The text written without a tree is the tree's dump, byte for byte, in every
// form a link or value can take: missing links (written as the list's
// size), an opposite, sections with and without a wall height, offsets with
// fractions and not finite, a face whose room the floor lacks, and a face of
// a room listed after others.
TEST(MeshJson, TheTextWriterWritesTheTreesDumpInEveryForm)
{
    // The change is a plain function pointer, so the lambdas capture nothing and receive what they
    // alter. They get the fixture as well as the mesh because some cases change the floor's room
    // list after the mesh was read.
    struct Case {
        const char* name;
        void (*change)(MeshJsonFloor&, Mesh&);
    };
    const Case cases[] = {
        {"as read", [](MeshJsonFloor&, Mesh&) {}},
        {"opposites and sections",
         [](MeshJsonFloor&, Mesh& mesh) {
             // Only one side of the link is set. Edge 2 does not point back, which is enough here
             // because just the writing of edge 0's link is compared.
             mesh.m_edges[0]->m_opposite = mesh.m_edges[2];
             mesh.m_edges[1]->m_heatLossSections = {{0, 1, false, 0}, {1000, 4, true, 2400}};
         }},
        {"offsets",
         [](MeshJsonFloor&, Mesh& mesh) {
             // These values exercise number formatting: a fraction without an exact binary form, a
             // negative half, and a magnitude beyond the 64-bit integers. JSON has no infinity or
             // NaN, and the library's dump writes both as null, so the text writer has to do the
             // same.
             mesh.m_edges[0]->m_innerOffset = 0.1;
             mesh.m_edges[0]->m_outerOffset = -152.5;
             mesh.m_edges[1]->m_innerOffset = 1e20;
             mesh.m_edges[2]->m_outerOffset = std::numeric_limits<double>::infinity();
             mesh.m_edges[3]->m_innerOffset = std::numeric_limits<double>::quiet_NaN();
         }},
        {"missing links",
         [](MeshJsonFloor&, Mesh& mesh) {
             mesh.m_vertices[1]->m_edge.reset();
             mesh.m_faces[0]->m_edge.reset();
             mesh.m_edges[2]->m_next.reset();
             mesh.m_edges[3]->m_face.reset();
             mesh.m_edges[0]->m_start = nullptr;
         }},
        {"a room the floor lacks", [](MeshJsonFloor& f, Mesh&) { f.floor->m_rooms.erase(f.floor->m_rooms.begin()); }},
        {"a later room",
         [](MeshJsonFloor& f, Mesh& mesh) { mesh.m_faces[0]->m_room = f.floor->m_rooms[3]; }},
        {"no floor", [](MeshJsonFloor&, Mesh& mesh) { mesh.m_floor = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own floor and mesh, since the changes damage links and remove rooms
        // that a later case would need.
        MeshJsonFloor f;
        auto mesh = f.read(SquareMesh());
        c.change(f, *mesh);
        // The text already in the string must survive: the writer appends to it and does not clear
        // it first.
        std::string text = "prefix:";
        mesh->m_WriteJsonText(text);
        EXPECT_EQ(text, "prefix:" + mesh->m_WriteJson().dump());
    }
}

TEST(MeshJson, VerticesKeepTheirExactValueAndOlderTextsStillRead)
{
    MeshJsonFloor f;
    json stored = SquareMesh();
    // Both x values need more than six significant digits: 12345.678 has eight and 1234567 has
    // seven. Writing them with six would give 12345.7 and 1.23457e+06, so the comparison below
    // fails if precision is lost.
    stored["vertices"] = "12345.678,0.1,0 1234567,3000,1 3000,3000,2 0,3000,3";
    auto mesh = f.read(stored);
    EXPECT_EQ(mesh->m_WriteJson().at("vertices"), "12345.678,0.1,0 1234567,3000,1 3000,3000,2 0,3000,3");
    // Text with six significant digits, one value in exponent form. It must still parse, and
    // 1.23457e+06 reads as 1234570.
    stored["vertices"] = "12345.7,0,0 1.23457e+06,3000,1 3000,3000,2 0,3000,3";
    mesh = f.read(stored);
    EXPECT_DOUBLE_EQ(mesh->m_vertices[0]->m_point.m_x, 12345.7);
    EXPECT_DOUBLE_EQ(mesh->m_vertices[1]->m_point.m_x, 1234570.0);
}

TEST(MeshJson, ReadingFixesUpLinksAndHeatLossSections)
{
    // sectionsAfter counts the list after the fix-up, and frontStart is where its first section
    // must begin.
    struct Case {
        const char* name;
        int32_t firstStart;
        std::size_t sectionsAfter;
        int32_t frontStart;
    };
    // The first edge runs 3000 along x.
    for (const Case& c : {Case{"near the far end: cleared", 2960, 0, 0}, Case{"further in: a plain one in front", 1500, 3, 0},
                          Case{"at the start: kept", 0, 2, 0}}) {
        MeshJsonFloor f;
        json stored = SquareMesh();
        // Two sections are stored each time. With the first at 2960, only 40 of the edge's 3000
        // remain and the whole list is dropped. At 1500 a section from 0 is added, giving three.
        // At 0 the two stay as they are.
        stored["edges"][0]["hli"] = {{{"start", c.firstStart}, {"heatLossType", 2}}, {{"start", 2980}, {"heatLossType", 3}}};
        auto mesh = f.read(stored);
        const auto& sections = mesh->m_edges[0]->m_heatLossSections;
        ASSERT_EQ(sections.size(), c.sectionsAfter) << c.name;
        if (!sections.empty()) {
            // An added front section is plain, with type 0, no user-set size and no height. When
            // the first stored section already starts at 0, its own type 2 stays in front.
            EXPECT_EQ(sections.front(), (MeshEdgeHeatLossSection{c.frontStart, c.firstStart == 0 ? 2 : 0, false, 0}))
                << c.name;
        }
    }
    MeshJsonFloor f;
    json stored = SquareMesh();
    stored["faces"][0]["room"] = 5; // five rooms: no room
    // The first vertex names edge 4 while the positions run from 0 to 3, so its link must stay
    // empty and not reach past the list.
    stored["vertices"] = "0,0,4 3000,0,1 3000,3000,2 0,3000,3";
    auto mesh = f.read(stored);
    EXPECT_FALSE(mesh->m_faces[0]->m_room.lock());
    EXPECT_FALSE(mesh->m_vertices[0]->m_edge.lock());
    // A face without a room is written with -1, unlike the out-of-range 5 it was read from.
    EXPECT_EQ(mesh->m_WriteJson().at("faces").at(0).at("room"), -1);
    // Without vertices nothing else is read.
    stored["vertices"] = "";
    mesh = f.read(stored);
    EXPECT_TRUE(mesh->m_edges.empty());
    EXPECT_TRUE(mesh->m_faces.empty());
}

TEST(MeshJson, AValueOfTheWrongTypeOrAMissingKeyEndsTheRead)
{
    // The message is only a fragment of the expected text, because the library puts its own prefix
    // with an error number in front.
    struct Case {
        const char* name;
        json stored;
        std::string message;
    };
    json numberVertices = SquareMesh();
    numberVertices["vertices"] = 5;
    json textOffset = SquareMesh();
    textOffset["edges"][1]["int"] = "x";
    json boolPosition = SquareMesh();
    // A link position does not accept a boolean, whereas a heat-loss section's start does and
    // reads true as 1, as the record test further down shows.
    boolPosition["edges"][1]["next"] = true;
    json noFaces = SquareMesh();
    noFaces.erase("faces");
    json numberFlag = SquareMesh();
    numberFlag["edges"][0]["hli"] = {{{"start", 0}, {"heatLossType", 0}, {"hasUserSetSize", 1}}};
    for (const Case& c : {Case{"vertices", numberVertices, "type must be string, but is number"},
                          Case{"int", textOffset, "type must be number, but is string"},
                          Case{"next", boolPosition, "type must be number, but is boolean"},
                          Case{"faces", noFaces, "key 'faces' not found"},
                          Case{"hasUserSetSize", numberFlag, "type must be boolean, but is number"}}) {
        MeshJsonFloor f;
        try {
            f.read(c.stored);
            // Reached only when the read did not throw. An exception that is not a JSON one passes
            // the handler below and fails the test as well.
            ADD_FAILURE() << c.name << " was read";
        } catch (const json::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

} // namespace
} // namespace tarvex_test

namespace tarvex_test {
namespace {

// One heat-loss section record read by the mesh's "hli" reader and by the
// wall's "wallPerimeterInfo" reader: both give the same section or fail with
// the same error, and the section writes back as read.
TEST(HeatLossSectionRecord, BothReadersReadEveryRecordAlike)
{
    // A row with a null error must be read by both readers and give the section. Any other row
    // must fail in both, and its section is left at defaults and not looked at. Fractions are cut
    // towards zero, so -3.5 gives -3 and not -4, and 4294967296 is refused because it does not fit
    // 32 bits.
    struct Case {
        const char* name;
        json record;
        // The section read, or the start of the error's text (the wall
        // reader's own when it differs).
        MeshEdgeHeatLossSection section;
        const char* error;
        // Set only where the wall reader words the failure itself, as for a missing key. Null
        // means that both errors begin alike.
        const char* wallError = nullptr;
    } cases[] = {
        {"fractions truncate", json::parse(R"({"start":12.9,"heatLossType":2.0,"wallHeight":2400.7})"),
         {12, 2, false, 2400}, nullptr},
        {"negative fraction", json::parse(R"({"start":-3.5,"heatLossType":1})"), {-3, 1, false, 0}, nullptr},
        {"boolean start", json::parse(R"({"start":true,"heatLossType":3,"hasUserSetSize":true})"), {1, 3, true, 0},
         nullptr},
        {"boolean type", json::parse(R"({"start":0,"heatLossType":true})"), {}, "[json.exception.type_error.302]"},
        {"number as flag", json::parse(R"({"start":0,"heatLossType":0,"hasUserSetSize":1})"), {},
         "[json.exception.type_error.302]"},
        {"text start", json::parse(R"({"start":"0","heatLossType":0})"), {}, "[json.exception.type_error.302]"},
        {"start beyond 32 bits", json::parse(R"({"start":4294967296,"heatLossType":0})"), {},
         "[json.exception.out_of_range.406]"},
        {"type beyond 32 bits", json::parse(R"({"start":0,"heatLossType":-3000000000})"), {},
         "[json.exception.out_of_range.406]"},
        {"unknown type kept", json::parse(R"({"start":5,"heatLossType":99})"), {5, 99, false, 0}, nullptr},
        {"missing start", json::parse(R"({"heatLossType":0})"), {}, "[json.exception.out_of_range.403]",
         "The plan has no \"start\""},
        {"missing type", json::parse(R"({"start":0})"), {}, "[json.exception.out_of_range.403]",
         "The plan has no \"heatLossType\""},
        {"not an object", json::parse("[1,2]"), {}, "[json.exception.type_error"},
    };
    for (const Case& c : cases) {
        // The mesh reader, through a whole mesh.
        json stored = SquareMesh();
        stored["edges"][0]["hli"] = json::array({c.record});
        MeshJsonFloor f;
        std::string meshError;
        std::unique_ptr<Mesh> mesh;
        try {
            mesh = f.read(stored);
        } catch (const std::exception& error) {
            // The error is kept as text for the comparison below, and the mesh pointer stays null
            // because the assignment never took place.
            meshError = error.what();
        }
        // The wall reader.
        CNormalWall wall(f.floor->m_rooms.front());
        std::string wallError;
        try {
            // The wall keeps a list of section lists, hence the double nesting: one perimeter
            // entry that holds one record.
            Tarvex::plan_json::ReadNormalWall(wall, json{{"wallPerimeterInfo", json::array({json::array({c.record})})}});
        } catch (const std::exception& error) {
            wallError = error.what();
        }
        if (c.error) {
            // Searching backwards from position 0 can only match at the very beginning, so this
            // tests that the error starts with the expected text.
            EXPECT_EQ(meshError.rfind(c.error, 0), 0u) << c.name << ": " << meshError;
            EXPECT_EQ(wallError.rfind(c.wallError ? c.wallError : c.error, 0), 0u) << c.name << ": " << wallError;
            continue;
        }
        ASSERT_TRUE(mesh) << c.name << ": " << meshError;
        // (A list that begins further in than the edge's start gets a plain
        // section in front of it.)
        ASSERT_FALSE(mesh->m_edges[0]->m_heatLossSections.empty()) << c.name;
        // The record is compared from the back because a start of 12 gets a plain section at 0 in
        // front of it, which moves the record to second place.
        EXPECT_EQ(mesh->m_edges[0]->m_heatLossSections.back(), c.section) << c.name;
        ASSERT_TRUE(wallError.empty()) << c.name << ": " << wallError;
        ASSERT_EQ(wall.m_wallPerimeterInfo.size(), 1u) << c.name;
        // The wall reader adds no section in front, so the record is the first entry even when it
        // starts at 12.
        const WallPerimeterEntry& entry = wall.m_wallPerimeterInfo[0].entries.at(0);
        EXPECT_EQ((MeshEdgeHeatLossSection{entry.start, entry.heatLossType, entry.hasUserSetSize, entry.wallHeight}),
                  c.section)
            << c.name;
        // And back: the written record reads as the same section.
        json written;
        c.section.m_WriteJson(written);
        // Height 0 stands for no height: the key is left out, and a record without it reads back
        // as 0.
        EXPECT_EQ(written.contains("wallHeight"), c.section.m_wallHeight > 0) << c.name;
        MeshEdgeHeatLossSection again;
        again.m_ReadJson(written);
        EXPECT_EQ(again, c.section) << c.name;
    }
}

} // namespace
} // namespace tarvex_test
