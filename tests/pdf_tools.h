#pragma once
// Reads back real PDF files with poppler-utils: page count and size, the
// words on each page with their boxes, and the fonts.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The standard output of a tool, or "" when it could not run.
inline QString ToolOutput(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A field of pdfinfo's report, such as "Pages" or "Page size".
inline QString PdfInfo(const std::string &path, const QString &field) {
  const QString out = ToolOutput("pdfinfo", {QString::fromStdString(path)});
  const auto m =
      QRegularExpression("^" + QRegularExpression::escape(field) + ":\\s*(.*)$", QRegularExpression::MultilineOption)
          .match(out);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

struct PdfWord {
  int page; // from 1
  QString text;
  double xMin, yMin, xMax, yMax; // points from the page's top-left corner
};

struct PdfPage {
  double width, height;
};

inline std::vector<PdfWord> PdfWords(const std::string &path, std::vector<PdfPage> *pages = nullptr) {
  const QString out = ToolOutput("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
  static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const QRegularExpression wordRe(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  int page = 0;
  for (const QString &line : out.split('\n')) {
    if (auto m = pageRe.match(line); m.hasMatch()) {
      ++page;
      if (pages) pages->push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
    } else if (auto w = wordRe.match(line); w.hasMatch()) {
      words.push_back({page, w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                       w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
  }
  return words;
}

struct PdfFont {
  QString name; // without a subset prefix
  bool embedded;
};

// The fonts pdffonts lists, of one page or (page 0) of the whole file.
inline std::vector<PdfFont> PdfFonts(const std::string &path, int page = 0) {
  QStringList args;
  if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
  args << QString::fromStdString(path);
  const QStringList lines = ToolOutput("pdffonts", args).split('\n', Qt::SkipEmptyParts);
  // The header line and a line of dashes come first; the "emb" column is
  // found under its header.
  std::vector<PdfFont> fonts;
  if (lines.size() < 2) return fonts;
  const qsizetype emb = lines[0].indexOf("emb");
  for (qsizetype i = 2; i < lines.size(); ++i) {
    QString name = lines[i].section(' ', 0, 0);
    if (name.size() > 7 && name[6] == '+') name = name.mid(7);
    fonts.push_back({name, lines[i].mid(emb, 3).trimmed() == "yes"});
  }
  return fonts;
}
