// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuarnCompWidget.h"

#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <utility>

// Describes one control to Qt Designer from the Description it was built with. The form XML is
// filled in from that record, while the icon and the live instances come from its create function,
// whose standard exceptions end here as a logged warning.
QuarnCompWidget::QuarnCompWidget(Description description, QObject *parent)
    : QObject(parent)
    , m_description(std::move(description))
{
}

QIcon QuarnCompWidget::icon() const
{
    // A failed attempt leaves the icon null, so the next call tries again and may warn again.
    if (!m_icon.isNull())
        return m_icon;
    try {
        // Made without a parent, so the unique_ptr alone owns the sample and deletes it once its
        // picture is taken.
        const std::unique_ptr<QWidget> sample(m_description.create(nullptr));
        sample->resize(m_description.defaultSize);
        // The widget box draws icons small; a thumbnail of the real control
        // tells the controls apart better than a generic symbol.
        m_icon = QIcon(sample->grab().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception &error) {
        qWarning("%s: no icon: %s", qPrintable(m_description.className), error.what());
    }
    return m_icon;
}

QWidget *QuarnCompWidget::createWidget(QWidget *parent)
{
    try {
        return m_description.create(parent);
    } catch (const std::exception &error) {
        qWarning("%s cannot be created: %s", qPrintable(m_description.className), error.what());
        return nullptr;
    }
}

void QuarnCompWidget::initialize(QDesignerFormEditorInterface *)
{
    // The controls need nothing from Designer's core.
    m_initialized = true;
}

QString QuarnCompWidget::domXml() const
{
    // The two strings fill %1 and %2 in one step, then each number takes the lowest marker left:
    // for Tpgraph, 377 goes to %3 and 225 to %4.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="%1" name="%2">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>%3</width>
    <height>%4</height>
   </rect>
  </property>
 </widget>
</ui>
)")
        .arg(m_description.className, m_description.objectName)
        .arg(m_description.defaultSize.width())
        .arg(m_description.defaultSize.height());
}
