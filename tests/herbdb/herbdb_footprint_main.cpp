// quorvel-herbdb-footprint: the herb database's time and peak memory through the program's
// start-up statements and then through a multi-field search with all twelve fields filled.
//   quorvel-herbdb-footprint --file herbs.dat [--settings quorvel.ini]
// Peak memory is the process's VmHWM, printed also as a multiple of the file's size. The
// database's error boxes are closed as they come, and counted.

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "herbdb/units/database_units.h"
#include "program_settings.h"
#include "text/text_operations.h"

namespace {

using namespace quorvel;
using namespace quorvel::herbdb;

// Kilobytes, from /proc/self/status.
long StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// Closes every message box as it opens, as a user pressing OK would.
class BoxCloser {
 public:
  BoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        ++closed_;
        box->accept();
      }
    });
    timer_.start(1);
  }
  int Closed() const { return closed_; }

 private:
  QTimer timer_;
  int closed_ = 0;
};

class Stage {
 public:
  explicit Stage(double fileBytes) : fileBytes_(fileBytes), start_(std::chrono::steady_clock::now()) {}
  void Report(const char* name, const std::string& detail) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start_).count();
    const long hwm = StatusKilobytes("VmHWM");
    const long rss = StatusKilobytes("VmRSS");
    std::printf("%-22s %9.1f ms  VmHWM %8.1f MB (%.2f x file)  VmRSS %8.1f MB  %s\n", name, ms, hwm / 1024.0,
                hwm * 1024.0 / fileBytes_, rss / 1024.0, detail.c_str());
    start_ = std::chrono::steady_clock::now();
  }

 private:
  double fileBytes_;
  std::chrono::steady_clock::time_point start_;
};

// drug_lb whole, then one statement a category, as the category tree is filled.
int FillCategories(Connection& connection, RecordSet& recordSet, const GbkString& path, const GbkString& password) {
  if (!ConnectAccessDatabase(connection, path, password)) return -1;
  UseConnection(recordSet, connection);
  OpenRecordSet(recordSet, Gbk("drug_lb"), kSourceTable);
  MoveFirst(recordSet);
  std::vector<GbkString> categories;
  for (int i = RecordCount(recordSet); i > 0; --i) {
    GbkString text;
    ReadFieldText(recordSet, 1, text);
    categories.push_back(text);
    MoveNext(recordSet);
  }
  CloseRecordSet(recordSet);
  int medicines = 0;
  for (const GbkString& category : categories) {
    OpenRecordSet(recordSet, Gbk("select 药物名称,类别 from drug_zb where 类别='") + DoubleSingleQuotes(category) + "'",
                  kSourceSql);
    for (MoveFirst(recordSet); !IsPastLastRecord(recordSet); MoveNext(recordSet)) {
      GbkString name;
      ReadFieldText(recordSet, 0, name);
      ++medicines;
    }
    CloseRecordSet(recordSet);
  }
  CloseConnection(connection);
  return medicines;
}

// The multi-field search's statement with every field filled, each with a text that every
// medicine of a synthetic database holds, so each condition is worked out on every row.
GbkString TwelveFieldStatement() {
  const std::array<std::pair<const char*, const char*>, 12> fields = {{
      {"功能主治", "。"}, {"性味", "。"}, {"采制", "。"}, {"类别", "药"}, {"药物名称", "%"}, {"生长地", "。"},
      {"来源", "本品为"}, {"英文名称", "Herb"}, {"别名", "%"}, {"化学成分", "。"}, {"植物形态1", "。"}, {"附注", "。"},
  }};
  GbkString condition;
  for (const auto& [column, text] : fields) {
    if (!condition.empty()) condition += " and ";
    condition += Gbk(column) + " like '%" + DoubleSingleQuotes(Gbk(text)) + "%'";
  }
  return Gbk(
             "select 药物名称 as '【药物名称】：',类别 as '【类    别】：',英文名称 as '【英文名称】：',"
             "别名 as '【别    名】：',来源 as '【来    源】：',植物形态1&植物形态2 as '【植物形态】：',"
             "生长地 as '【生 长 地】：',采制 as '【采    制】：',化学成分 as '【化学成分】：',"
             "性味 as '【性    味】：',功能主治 as '【功能主治】：',附注 as '【附    注】：'  from drug_zb where ") +
         condition;
}

// The first hit's record display and every hit's name, as the search shows them.
int Search(Connection& connection, RecordSet& recordSet, const GbkString& path, const GbkString& password) {
  if (!ConnectAccessDatabase(connection, path, password)) return -1;
  UseConnection(recordSet, connection);
  OpenRecordSet(recordSet, TwelveFieldStatement(), kSourceSql);
  const int hits = RecordCount(recordSet);
  MoveFirst(recordSet);
  GbkString text;
  for (int i = 0; i < FieldCount(recordSet); ++i) ReadFieldText(recordSet, i, text);
  for (int i = 0; i < hits; ++i) {
    ReadFieldText(recordSet, 0, text);
    MoveNext(recordSet);
  }
  CloseRecordSet(recordSet);
  CloseConnection(connection);
  return hits;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--file") file = argv[i + 1];
    else if (arg == "--settings") settings = argv[i + 1];
  }
  struct stat s {};
  if (file.empty() || ::stat(file.c_str(), &s) != 0) {
    std::fprintf(stderr, "usage: quorvel-herbdb-footprint --file herbs.dat [--settings quorvel.ini]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  BoxCloser boxes;
  const GbkString password = settings.empty() ? GbkString() : ReadProgramSettings(settings).herbDatabasePassword;
  const GbkString path = Gbk(file);
  Connection connection;
  RecordSet recordSet;
  Stage stage(static_cast<double>(s.st_size));
  stage.Report("before", "");
  const int medicines = FillCategories(connection, recordSet, path, password);
  stage.Report("start-up statements",
               std::to_string(medicines) + " medicines in the tree, " + std::to_string(boxes.Closed()) + " error boxes");
  const int before = boxes.Closed();
  const int hits = Search(connection, recordSet, path, password);
  stage.Report("twelve-field search",
               std::to_string(hits) + " hits, " + std::to_string(boxes.Closed() - before) + " error boxes");
  return medicines < 0 || hits < 0 ? 1 : 0;
}
