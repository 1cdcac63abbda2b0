// A herb database built from its JSON sources: mdb-export prints each table back exactly as
// the sources hold it, every line break as CR LF, and mdb-reader finds the settings file's
// password. The sources are read here with Qt's own JSON reader, not the builder's.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <cmath>
#include <string>

#include "readers.h"

namespace quorvel::testing {
namespace {

// Compares a built database, cell by cell, with the JSON files it was made from. Source loads a
// table's columns and rows, ExportWithMdbTools returns the same table as text with a header row
// first, and the column's type decides how a JSON value is turned into the text to expect. The
// paths come from macros. A source that cannot be opened is reported, but the test goes on with an
// empty object.
QJsonObject Source(const std::string& table) {
  QFile file(QString::fromStdString(std::string(QUORVEL_HERB_SOURCES) + "/" + table + ".json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << table;
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Goes down to LF first: replacing LF directly would turn an existing CR LF into CR CR LF.
std::string WindowsText(QString text) {
  text.replace("\r\n", "\n");
  text.replace("\n", "\r\n");
  return text.toStdString();
}

TEST(HerbDatabase, MdbExportPrintsEveryTableAsItsSourceHoldsIt) {
  for (const char* table : {"drug_zb", "drug_lb", "help_lb", "help_zb"}) {
    const QJsonObject source = Source(table);
    const QJsonArray columns = source.value("columns").toArray();
    const QJsonArray rows = source.value("rows").toArray();
    const std::vector<CsvRow> exported = ExportWithMdbTools(QUORVEL_HERB_DATABASE, table);
    // One more than the source for the header row. ASSERT, since the loops below index into the
    // result.
    ASSERT_EQ(exported.size(), static_cast<std::size_t>(rows.size()) + 1) << table;
    for (qsizetype c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(exported[0][c], columns[c].toObject().value("name").toString().toStdString());
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
      const QJsonObject row = rows[r].toObject();
      const CsvRow& got = exported[static_cast<std::size_t>(r) + 1];
      ASSERT_EQ(got.size(), static_cast<std::size_t>(columns.size())) << table << " row " << r + 1;
      for (qsizetype c = 0; c < columns.size(); ++c) {
        const QString name = columns[c].toObject().value("name").toString();
        const QString type = columns[c].toObject().value("type").toString();
        // A key left out of the row gives an undefined value, which is treated like null below.
        const QJsonValue value = row.value(name);
        const std::string where = std::string(table) + " row " + std::to_string(r + 1) + " " + name.toStdString();
        if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty())) {
          EXPECT_FALSE(got[c].has_value()) << where;  // mdb-export prints "" as it prints NULL
        } else if (type == "double") {
          ASSERT_TRUE(got[c].has_value()) << where;
          // The tolerance grows with the value, about 1.25e-14 for 12.5, and a zero must come back
          // exactly.
          EXPECT_NEAR(std::stod(*got[c]), value.toDouble(), std::fabs(value.toDouble()) * 1e-15) << where;
        } else if (type == "long") {
          EXPECT_EQ(got[c], std::to_string(value.toInteger())) << where;
        } else if (type == "boolean") {
          EXPECT_EQ(got[c], value.toBool() ? "1" : "0") << where;
        } else if (type == "datetime") {
          const std::string text = value.toString().toStdString();
          // Ten characters hold a date alone, which is exported with midnight as its time.
          EXPECT_EQ(got[c], text.size() == 10 ? text + " 00:00:00" : text) << where;
        } else {
          EXPECT_EQ(got[c], WindowsText(value.toString())) << where;
        }
      }
    }
  }
}

TEST(HerbDatabase, CarriesTheSettingsFilesPassword) {
  const QSettings settings(QUORVEL_HERB_SETTINGS, QSettings::IniFormat);
  const QString password = settings.value("herb_database/password").toString();
  // Without this, a missing settings file and a reader that finds nothing would both give "" and
  // compare equal.
  ASSERT_FALSE(password.isEmpty());
  EXPECT_EQ(ReadWithMdbReader(QUORVEL_HERB_DATABASE).value("password").toString(), password);
}

}  // namespace
}  // namespace quorvel::testing
