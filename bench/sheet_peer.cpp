// The bare-Qt peer of quendral-batch's feedback sheets: a program that lists a folder, reads
// each answer file once and writes one A4 PDF per participant through QPdfWriter, on the
// offscreen platform, on one thread: the participant's name in bold, then per worked block
// its heading and every question with an option that disagrees with the key, the question in
// bold and each such option as a plain line, one drawText per line, a new page when full.
// What it leaves out (the chart, the figures, wrapping long lines, the notes, a safe writer,
// a second thread) is what the sheets add.
//
//   sheet_peer FOLDER OUT_FOLDER

#include "AnswerRecord.h"
#include "BlockScore.h"
#include "Blocks.h"
#include "Catalogue.h"
#include "OffscreenArguments.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

QFont peerFont(double points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QByteArray sheet(const QString& name, const quendral::AnswerRecord& record)
{
    using namespace quendral;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        const QFont bold = peerFont(9.5, true);
        const QFont plain = peerFont(9, false);
        const double line = writer.height() / 64.0;
        double y = line;
        auto write = [&](const QString& text, const QFont& font, double x) {
            if (y + line > writer.height()) {
                writer.newPage();
                y = line;
            }
            painter.setFont(font);
            painter.drawText(QPointF(x, y), text);
            y += line;
        };
        write(name, peerFont(20, true), 0);
        for (int block = 1; block <= kBlockCount; ++block) {
            if (!record.isDone(block))
                continue;
            const ReviewCatalogue& catalogue = reviewCatalogue(block);
            write(QString::fromUtf8(catalogue.heading), bold, 0);
            for (int q = 1; q <= catalogue.questionCount(); ++q) {
                QStringList options;
                for (int k = 0; k < 4; ++k) {
                    const CatalogueRow& box = catalogue.box(4 * (q - 1) + k + 1);
                    if (!agreesWithKey(record, std::size_t(box.byte)))
                        options << QString::fromUtf8(box.caption);
                }
                if (options.isEmpty())
                    continue;
                write(QString::fromUtf8(catalogue.label(q).caption).simplified(), bold, 0);
                for (const QString& option : options)
                    write(option, plain, writer.width() / 30.0);
            }
        }
    }
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    quendral::bench::OffscreenArguments arguments("sheet_peer");
    QGuiApplication application(arguments.argc(), arguments.argv());

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    const QStringList files = folder.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile in(folder.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        quendral::AnswerRecord record;
        const QByteArray bytes = in.read(qint64(record.bytes.size()));
        if (bytes.size() != qsizetype(record.bytes.size()))
            return 1;
        std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
        const QString participant = file.chopped(4);
        QFile pdf(out.filePath(participant + QStringLiteral(".pdf")));
        const QByteArray drawn = sheet(participant, record);
        if (!pdf.open(QIODevice::WriteOnly) || pdf.write(drawn) != drawn.size())
            return 1;
    }
    return 0;
}
