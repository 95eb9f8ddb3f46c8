// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

/// One painted control as Qt Designer offers it in the "QuarnComp" group:
/// its class, header, help texts, the size a newly placed one takes, and how
/// to make one.
class QuarnCompWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    static constexpr const char *GroupName = "QuarnComp";

    struct Description {
        QString className;
        /// The name Designer gives the first one placed on a form.
        QString objectName;
        QString includeFile;
        QString toolTip;
        QString whatsThis;
        QSize defaultSize;
        QWidget *(*create)(QWidget *parent) = nullptr;
    };

    explicit QuarnCompWidget(Description description, QObject *parent = nullptr);

    QString name() const override { return m_description.className; }
    QString group() const override { return QString::fromLatin1(GroupName); }
    QString toolTip() const override { return m_description.toolTip; }
    QString whatsThis() const override { return m_description.whatsThis; }
    QString includeFile() const override { return m_description.includeFile; }
    /// A small rendering of the control itself, made on first use.
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    /// Never lets an exception out into Designer: a control that cannot be
    /// made (its pictures missing from the resources) gives nullptr.
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    Description m_description;
    mutable QIcon m_icon;
    bool m_initialized = false;
};
