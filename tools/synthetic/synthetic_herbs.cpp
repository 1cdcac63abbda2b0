/*
 * Fills the four herb tables with generated rows. One Random is passed by reference through the
 * medicine rows and then the help texts, so each draw shifts all later ones: adding, removing or
 * moving a draw changes the text that follows. Names stand apart from that stream, since
 * SyntheticMedicineName computes them from seed and index alone and can be called without building
 * a database.
 */
#include "synthetic_herbs.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "herb_tables.h"

namespace quorvel::synthetic {

namespace {

using jet::Table;
using jet::Value;

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state only ever grows by the constant, wrapping at 64 bits; the mixing works on the copy z
  // and never feeds back.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: Between(4, 12) adds a remainder of 0 to 8 to 4. high must not be below
  // low, since high = low - 1 would divide by zero.
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

// The distinct characters of a UTF-8 text of CJK characters (three bytes each), in order.
std::vector<std::string_view> Characters(std::string_view text) {
  // The views returned point into text, so it must outlive them; the string literals passed below
  // do.
  if (text.size() % 3 != 0) throw std::logic_error("character pool is not all CJK");
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    const std::string_view c = text.substr(i, 3);
    // Repeats have to go because a character listed twice in a name pool, as 荆 is in NameMiddles,
    // would let two indexes give the same name.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

const std::vector<std::string_view>& NameHeads() {
  static const auto pool = Characters(
      "白黄红紫青金银赤黑绿大小山川野石水海天地南北东西香苦甘酸辛长细毛光刺"
      "千百万双独龙虎凤鹤鹿马牛羊鸡龟蛇云雪月星春夏秋冬竹松柏桃杏");
  return pool;
}

const std::vector<std::string_view>& NameMiddles() {
  static const auto pool = Characters(
      "花叶草根藤木果皮芝参芍芎术苓芪芩连柏翘蒿苏荆芥薄荷葛麻桂辛夷芷防风"
      "羌独活胡椒姜萸茴菊蒲黄芦苇菖蓉蔓荆桑榆槐楝樟枫棕榈茱萸蓟艾");
  return pool;
}

const std::vector<std::string_view>& NameTails() {
  static const auto pool = Characters("草根花叶子藤皮仁实精香丹散茎枝心须豆瓜蕊芽苗头尾节膏核壳衣");
  return pool;
}

const std::vector<std::string_view>& TextCharacters() {
  static const auto pool = Characters(
      "本品为科植物的干燥根茎叶花果实种子全草多年生草本高米被毛互生对生卵形披针形边缘有锯齿"
      "顶生腋生总状花序圆锥花冠白色黄色紫色淡红雄蕊雌蕊子房蒴果浆果核果种子多数椭圆扁平"
      "生于山坡林下路旁田野溪边湿地向阳处主产四川云南贵州甘肃河北山西河南湖北湖南浙江安徽"
      "春季秋季采挖除去须根泥沙晒干切片生用炒用炙用含挥发油生物碱黄酮皂苷多糖有机酸鞣质"
      "味甘苦辛酸咸性寒凉温热平归心肝脾肺肾胃经清热解毒发汗解表祛风除湿活血化瘀止血补气"
      "养血滋阴温阳利水消肿理气止痛安神用于治疗感冒头痛咳嗽气喘水肿腹痛泄泻月经不调风湿"
      "痹痛煎服克外用适量孕妇慎用阴虚火旺者忌服不宜久服");
  return pool;
}

// A made-up passage of exactly `chars` characters: phrases split by commas, ending in 。.
std::string Passage(Random& random, int chars) {
  const auto& pool = TextCharacters();
  std::string out;
  out.reserve(static_cast<std::size_t>(chars) * 3);
  // The count includes the closing mark: a phrase of 4 is three pool characters and then a comma
  // or 。.
  int phrase = random.Between(4, 12);
  for (int i = 0; i < chars; ++i) {
    if (i == chars - 1) {
      out += "。";
    } else if (--phrase == 0) {
      out += random.Chance(25) ? "。" : "，";
      phrase = random.Between(4, 12);
    } else {
      out += pool[random.Next() % pool.size()];
    }
  }
  return out;
}

// Memo lengths like the real entries: most 60 to 400 characters, one in 30 a long one.
int MemoLength(Random& random, int low, int high) {
  // The long range ignores low and high. Either way two draws are used.
  return random.Chance(3) ? random.Between(1100, 2600) : random.Between(low, high);
}

// A category's position plus one is its 编号 in drug_lb, while drug_zb stores the name itself.
// HerbTable picks with Between(0, 10), so those bounds must change along with this list.
constexpr std::array<const char*, 11> kCategories = {"解表药",   "清热药", "泻下药", "祛风湿药", "化湿药",    "利水渗湿药",
                                                     "温里药", "理气药", "止血药", "活血化瘀药", "补虚药"};

constexpr std::array<const char*, 7> kHelpTopics = {"使用说明", "普通查询", "高级查询", "药物分类",
                                                    "帮助",     "打印",     "数据说明"};

Table HerbTable(const SyntheticOptions& options, Random& random) {
  Table table = herbtables::DrugTable();
  table.rows.reserve(static_cast<std::size_t>(options.medicines));
  for (int i = 0; i < options.medicines; ++i) {
    const std::string name = SyntheticMedicineName(options.seed, i);
    std::string aliases = SyntheticMedicineName(options.seed ^ 0xA11A5, i);
    // The count is drawn once, giving one to three aliases in all. With a count of 2, names come
    // from seed + 2 and then seed + 1, at the same index.
    for (int a = random.Between(0, 2); a > 0; --a) aliases += "、" + SyntheticMedicineName(options.seed + a, i);
    const std::string number = std::to_string(i + 1);
    // A braced list is evaluated left to right, so the columns draw in table order, which must
    // stay that of DrugTable.
    std::vector<Value> row = {
        static_cast<std::int32_t>(i + 1),
        name,
        std::string(kCategories[static_cast<std::size_t>(random.Between(0, 10))]),
        "Synthetic Herb " + number + "; Herba Synthetica " + number,
        aliases,
        "本品为" + Passage(random, MemoLength(random, 40, 160)),
        Passage(random, MemoLength(random, 150, 400)),
        random.Chance(50) ? std::string() : Passage(random, random.Between(60, 300)),
        Passage(random, MemoLength(random, 60, 200)),
        Passage(random, MemoLength(random, 60, 200)),
        Passage(random, MemoLength(random, 60, 300)),
        Passage(random, random.Between(8, 40)),
        Passage(random, MemoLength(random, 100, 400)),
        Passage(random, MemoLength(random, 100, 400)) + "\r\n" + Passage(random, random.Between(20, 80)),
    };
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

// Turns index into a number k below space, then reads k as three digits, one per pool. With pools
// of 3, 4 and 5, k = 47 gives head 47 % 3 = 2, middle 15 % 4 = 3 and tail 15 / 4 = 3. Different k
// give different digits, so names differ as long as k does.
std::string SyntheticMedicineName(std::uint64_t seed, int index) {
  const auto& heads = NameHeads();
  const auto& middles = NameMiddles();
  const auto& tails = NameTails();
  const std::uint64_t space = heads.size() * middles.size() * tails.size();
  // An affine map with a multiplier prime to the space is a permutation of it.
  Random random(seed);
  std::uint64_t multiplier = random.Next() % space;
  // Euclid's algorithm: for a = 9 and a space of 60 the pair runs 60 and 9, 9 and 6, 6 and 3, 3
  // and 0, leaving 3, so 9 is refused.
  const auto coprime = [&](std::uint64_t a) {
    std::uint64_t b = space;
    while (b != 0) a = std::exchange(b, a % b);
    return a == 1;
  };
  while (!coprime(multiplier | 1)) ++multiplier;
  // Sets the same bit the loop tested with, so the multiplier used is the one found coprime.
  multiplier |= 1;
  const std::uint64_t offset = random.Next() % space;
  const auto i = static_cast<std::uint64_t>(index);
  // Each pool has under 100 characters, so space stays below a million and the product fits easily
  // in 64 bits.
  std::uint64_t k = (multiplier * (i % space) + offset) % space;
  std::string name(heads[k % heads.size()]);
  k /= heads.size();
  name += middles[k % middles.size()];
  // No remainder is needed: k was below space and has been divided by the head count, so this
  // quotient is below tails.size().
  name += tails[k / middles.size()];
  // Past the space, a fourth character keeps the names apart.
  if (i >= space) name += heads[(i / space - 1) % heads.size()];
  return name;
}

jet::Database MakeSyntheticHerbDatabase(const SyntheticOptions& options) {
  // Must come before HerbTable, whose reserve would turn a negative count into a huge size. Zero
  // is allowed and leaves drug_zb without rows.
  if (options.medicines < 0) throw std::invalid_argument("the number of medicines must not be negative");
  Random random(options.seed);
  jet::Database database;
  database.password = options.password;
  // A fixed creation date keeps the same seed giving the same bytes.
  database.created = jet::DateTime{45292.0};  // 2024-01-01
  // Rows are drawn one after another, so a larger count with the same seed starts with the same
  // medicines; the help texts, drawn afterwards, do change with the count.
  database.tables.push_back(HerbTable(options, random));

  Table categories = herbtables::CategoryTable();
  for (std::size_t c = 0; c < kCategories.size(); ++c) {
    categories.rows.push_back({static_cast<std::int32_t>(c + 1), std::string(kCategories[c])});
  }
  database.tables.push_back(std::move(categories));

  Table topics = herbtables::HelpTopicTable();
  Table texts = herbtables::HelpTextTable();
  for (std::size_t t = 0; t < kHelpTopics.size(); ++t) {
    const auto number = static_cast<std::int32_t>(t + 1);
    topics.rows.push_back({number, std::string(kHelpTopics[t])});
    // The number goes in twice, as the text's own key and as its topic number, because each topic
    // gets exactly one text.
    texts.rows.push_back({number, Passage(random, 200) + "\r\n" + Passage(random, 300), number});
  }
  database.tables.push_back(std::move(topics));
  database.tables.push_back(std::move(texts));
  return database;
}

}  // namespace quorvel::synthetic
