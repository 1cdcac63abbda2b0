/*
 * Builds the small herb database the tests run on and the text its records should show. Filler
 * values are a column's name plus a tag, so a value in the wrong place betrays both its column and
 * its herb. Expected texts come from the same data through SmallHerb and RecordDisplay, so an edit
 * to the data changes the expectations with it.
 */
#include "sample_herbs.h"

#include <stdexcept>

namespace quorvel::testing {

namespace {
Herb Full(const std::string& name, const std::string& category, const std::string& tag) {
  Herb herb{name, category, {}};
  // Starts at 2 because name and category go into the herb's own members; the tag "-桂枝" gives 英文名称
  // the value "英文名称-桂枝".
  for (size_t i = 2; i < DrugColumns().size(); ++i) herb.columns[DrugColumns()[i]] = DrugColumns()[i] + tag;
  return herb;
}
}  // namespace

HerbData SmallHerbData() {
  HerbData data;
  data.categories = {"解表药", "清热药", "补虚药"};
  Herb huanglian = Full("黄连", "清热药", "-黄连");
  huanglian.columns["别名"] = std::nullopt;
  huanglian.columns["植物形态2"] = "";
  huanglian.columns["附注"] = std::nullopt;
  Herb second = Full("麻黄", "解表药", "-麻黄二");
  data.herbs = {Full("麻黄", "解表药", "-麻黄"), Full("桂枝", "解表药", "-桂枝"), huanglian,
                Full("人参叶", "补虚药", "-人参叶"), Full("人参", "补虚药", "-人参"), second,
                Full("木'通", "清热药", "-木通")};
  data.helpTitles = {"概述", "普通查询", "高级查询"};
  data.helpTexts = {{1, "概述的内容"}, {2, "普通查询的内容"}, {3, "高级查询的内容"}};
  return data;
}

const Herb& SmallHerb(const std::string& name) {
  // Static, so the returned reference stays valid after the call.
  static const HerbData data = SmallHerbData();
  for (const auto& herb : data.herbs) {
    if (herb.name == name) return herb;
  }
  throw std::invalid_argument(name);
}

std::string RecordDisplay(const Herb& herb) {
  auto column = [&](const char* name) {
    const auto found = herb.columns.find(name);
    // An absent column and a NULL both become empty text; the heading is still written.
    return found == herb.columns.end() || !found->second ? std::string() : *found->second;
  };
  const std::pair<const char*, std::string> paragraphs[] = {
      {"【药物名称】：", herb.name},
      {"【类    别】：", herb.category},
      {"【英文名称】：", column("英文名称")},
      {"【别    名】：", column("别名")},
      {"【来    源】：", column("来源")},
      {"【植物形态】：", column("植物形态1") + column("植物形态2")},
      {"【生 长 地】：", column("生长地")},
      {"【采    制】：", column("采制")},
      {"【化学成分】：", column("化学成分")},
      {"【性    味】：", column("性味")},
      {"【功能主治】：", column("功能主治")},
      {"【附    注】：", column("附注")},
  };
  std::string text;
  for (const auto& [heading, value] : paragraphs) text += heading + value + "\r\n\r\n";
  return text;
}

}  // namespace quorvel::testing
