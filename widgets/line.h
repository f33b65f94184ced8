// A solid line one pixel wide, horizontal or vertical, drawn from one point to another
// (both in twips); the parent cuts it off at its edge. It takes no input.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace suujimikke {

class Line : public QWidget
{
    Q_OBJECT
public:
    Line(QWidget* parent, const QString& name, QPoint from, QPoint to, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace suujimikke
