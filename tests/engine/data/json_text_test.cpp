// JSON written for people: one member a line, short arrays of plain values inline, and with a
// width, whatever fits on a line.
#include <gtest/gtest.h>

#include "engine/data/json_file.h"

namespace {

using engine::data::Json;
using engine::data::jsonText;

TEST(JsonText, KeepsShortThingsOnOneLineAndOrderAsGiven) {
  const Json j = Json::parse(
      R"({"name": "Kursi", "position": [1.5, 0, -2], "components": [{"type": "BoxCollider",
      "fields": {"size": [0.5, 0.9, 0.5]}}], "children": []})");
  struct Case {
    std::size_t width;
    const char* expected;
  };
  for (const Case& c : {
           Case{0,
                "{\n"
                "  \"name\": \"Kursi\",\n"
                "  \"position\": [1.5, 0, -2],\n"
                "  \"components\": [\n"
                "    {\n"
                "      \"type\": \"BoxCollider\",\n"
                "      \"fields\": {\n"
                "        \"size\": [0.5, 0.9, 0.5]\n"
                "      }\n"
                "    }\n"
                "  ],\n"
                "  \"children\": []\n"
                "}"},
           // The component fits in 80 columns once indented; the whole object does not.
           Case{80,
                "{\n"
                "  \"name\": \"Kursi\",\n"
                "  \"position\": [1.5, 0, -2],\n"
                "  \"components\": [{\"type\": \"BoxCollider\", \"fields\": {\"size\": [0.5, 0.9, "
                "0.5]}}],\n"
                "  \"children\": []\n"
                "}"},
           Case{200,
                "{\"name\": \"Kursi\", \"position\": [1.5, 0, -2], \"components\": [{\"type\": "
                "\"BoxCollider\", "
                "\"fields\": {\"size\": [0.5, 0.9, 0.5]}}], \"children\": []}"},
       }) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(jsonText(j, c.width), c.expected);
    // What is written reads back as the same document.
    EXPECT_EQ(Json::parse(jsonText(j, c.width)), j);
  }
}

}  // namespace
