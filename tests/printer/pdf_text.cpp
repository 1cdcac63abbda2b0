/*
 * Turns a PDF into pages of positioned text lines that tests can compare. The pdftotext program
 * writes its layout as XML, which is parsed into pages, lines and words; pieces at the same height
 * are then joined, so that one printed line is one entry. Empty printed lines have no words and
 * show only as gaps between tops.
 */
#include "pdf_text.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace quorvel::testing {

std::vector<PdfPage> ReadPdfPages(const std::string& path) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QString::fromStdString(path),
                                                QStringLiteral("-")});
  // waitForFinished is also false when the program could not be started, so a missing pdftotext
  // ends here too.
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitStatus() != QProcess::NormalExit ||
      pdftotext.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext could not read " << path << ": " << pdftotext.readAllStandardError().toStdString();
    return {};
  }
  std::vector<PdfPage> pages;
  QXmlStreamReader xml(pdftotext.readAllStandardOutput());
  // Points into the last page's lines. It is set anew after each line is added and cleared at the
  // line's end, so growth of the vectors never leaves it dangling.
  PdfLine* line = nullptr;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto name = xml.name();
      const QXmlStreamAttributes attributes = xml.attributes();
      if (name == QLatin1String("page")) {
        pages.push_back({attributes.value("width").toDouble(), attributes.value("height").toDouble(), {}});
      } else if (name == QLatin1String("line") && !pages.empty()) {
        pages.back().lines.push_back({attributes.value("yMin").toDouble(), attributes.value("xMin").toDouble(),
                                       attributes.value("xMax").toDouble(), {}});
        line = &pages.back().lines.back();
      } else if (name == QLatin1String("word") && line != nullptr) {
        if (!line->text.empty()) line->text += ' ';
        line->text += xml.readElementText().toStdString();
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
      line = nullptr;
    }
  }
  if (xml.hasError()) ADD_FAILURE() << "pdftotext output: " << xml.errorString().toStdString();
  // pdftotext splits a line at wide gaps, such as the blanks inside "【类    别】"; pieces at
  // the same height are one printed line.
  for (PdfPage& page : pages) {
    // Sorting compares tops exactly, since a tolerance here would not give a consistent order; the
    // tolerance belongs to the merging below.
    std::stable_sort(page.lines.begin(), page.lines.end(), [](const PdfLine& a, const PdfLine& b) {
      return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<PdfLine> merged;
    for (const PdfLine& piece : page.lines) {
      // With a line at 100.000, a piece at 100.004 joins it and one at 100.020 starts the next.
      if (!merged.empty() && std::abs(merged.back().top - piece.top) < 0.01) {
        merged.back().text += ' ' + piece.text;
        merged.back().right = piece.right;
      } else {
        merged.push_back(piece);
      }
    }
    page.lines = std::move(merged);
  }
  return pages;
}

std::string Describe(const PdfPage& page) {
  std::string out;
  for (const PdfLine& line : page.lines) out += std::to_string(line.top) + " " + line.text + "\n";
  return out;
}

std::string WithoutBlanks(std::string text) {
  // Only the ASCII blank goes; that byte never occurs inside a multi-byte UTF-8 character.
  std::erase(text, ' ');
  return text;
}

}  // namespace quorvel::testing
