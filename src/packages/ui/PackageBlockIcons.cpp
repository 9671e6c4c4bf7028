#include "packages/ui/PackageBlockIcons.h"

#include "packages/AgentClasses.h"
#include "packages/PRAYSource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace {

constexpr int kSide = 32;

// A sheet of paper with its top right corner folded over.
void DrawPage(QPainter& p, const QColor& paper) {
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(27, 9);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setBrush(paper.darker(130));
    p.drawPolygon(QPolygon({QPoint(20, 2), QPoint(20, 9), QPoint(27, 9)}));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int y = 14; y <= 26; y += 4)
        p.drawLine(10, y, 23, y);
}

// A luggage tag on its string: the tagged blocks.
void DrawTag(QPainter& p) {
    QPainterPath tag;
    tag.moveTo(3, 16);
    tag.lineTo(11, 7);
    tag.lineTo(29, 7);
    tag.lineTo(29, 25);
    tag.lineTo(11, 25);
    tag.closeSubpath();
    p.setPen(QPen(QColor(120, 70, 0), 1.5));
    p.setBrush(QColor(255, 170, 40));
    p.drawPath(tag);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(11, 16), 2.2, 2.2);
    p.setPen(QPen(QColor(120, 70, 0), 1.5));
    for (int y = 12; y <= 20; y += 4)
        p.drawLine(16, y, 26, y);
}

// A creature's round body with its eyes: the COB agent block.
void DrawAgent(QPainter& p) {
    p.setPen(QPen(QColor(0, 70, 0), 1.5));
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QRectF(4, 6, 24, 22));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 11, 6, 6));
    p.drawEllipse(QRectF(17, 11, 6, 6));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(11, 13, 2.5, 2.5));
    p.drawEllipse(QRectF(19, 13, 2.5, 2.5));
}

// Head and shoulders: the COB author block.
void DrawAuthor(QPainter& p) {
    p.setPen(QPen(QColor(20, 40, 110), 1.5));
    p.setBrush(QColor(90, 140, 230));
    p.drawEllipse(QRectF(10, 3, 12, 12));
    QPainterPath shoulders;
    shoulders.moveTo(4, 30);
    shoulders.cubicTo(4, 17, 28, 17, 28, 30);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

void DrawUnknown(QPainter& p) {
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 4, 4);
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
}

QIcon Draw(TBlockIconKind kind) {
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case TBlockIconKind::Tagged:
        DrawTag(p);
        break;
    case TBlockIconKind::File:
        DrawPage(p, Qt::white);
        break;
    case TBlockIconKind::CobAgent:
        DrawAgent(p);
        break;
    case TBlockIconKind::CobAuthor:
        DrawAuthor(p);
        break;
    case TBlockIconKind::CobFile:
        DrawPage(p, QColor(255, 240, 150));
        break;
    case TBlockIconKind::Unknown:
        DrawUnknown(p);
        break;
    }
    p.end();
    return QIcon(picture);
}

} // namespace

TBlockIconKind BlockIconKindOf(const TPRAYBlock& block) {
    if (dynamic_cast<const TStandardPRAYBlock*>(&block))
        return TBlockIconKind::Tagged;
    return IsExtractableBlock(block) ? TBlockIconKind::File : TBlockIconKind::Unknown;
}

TBlockIconKind BlockIconKindOf(const TCobBlock& block) {
    if (dynamic_cast<const TAgentBlock*>(&block))
        return TBlockIconKind::CobAgent;
    if (dynamic_cast<const TAuthBlock*>(&block))
        return TBlockIconKind::CobAuthor;
    if (dynamic_cast<const TFileBlock*>(&block))
        return TBlockIconKind::CobFile;
    return TBlockIconKind::Unknown;
}

const QIcon& BlockIcon(TBlockIconKind kind) {
    static std::map<TBlockIconKind, QIcon> icons;
    auto found = icons.find(kind);
    if (found == icons.end())
        found = icons.emplace(kind, Draw(kind)).first;
    return found->second;
}
