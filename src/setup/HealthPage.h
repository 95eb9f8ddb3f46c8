// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class ReadoutLabel;
class Tpgraph;
struct Session;

/// The "Health Check" page (TabHealth): the activator-strength graph with
/// its key, the fault, range and temperature read-outs and the
/// environmental test. The page only lays the controls out.
class HealthPage : public QWidget
{
    Q_OBJECT

public:
    /// The strength graph's size; the key's strips are placed against it.
    static constexpr int GraphWidth = 249;
    static constexpr int GraphHeight = 217;

    explicit HealthPage(Session &session, QWidget *parent = nullptr);

    QFrame *Panel19() const { return m_panel19; }
    QCheckBox *CbSensorFault() const { return m_cbSensorFault; }
    QCheckBox *CbActOut() const { return m_cbActOut; }
    QLineEdit *EdTemp() const { return m_edTemp; }
    /// The activator strength's strip chart, GraphWidth by GraphHeight, with
    /// ActPer in its top-left corner.
    Tpgraph *StrengthGraph() const { return m_strengthGraph; }
    ReadoutLabel *ActPer() const { return m_actPer; }
    QPushButton *BtnPause() const { return m_btnPause; }
    QPushButton *BtnEnviro() const { return m_btnEnviro; }
    QProgressBar *TestProgress() const { return m_testProgress; }
    QPlainTextEdit *ReEnviro() const { return m_reEnviro; }

private:
    QGroupBox *buildStrengthGroup(QWidget *parent);
    QWidget *buildKey(QWidget *parent);
    QWidget *buildReadouts(QWidget *parent);

    Session &m_session;

    QFrame *m_panel19 = nullptr;
    QCheckBox *m_cbSensorFault = nullptr;
    QCheckBox *m_cbActOut = nullptr;
    QLineEdit *m_edTemp = nullptr;
    Tpgraph *m_strengthGraph = nullptr;
    ReadoutLabel *m_actPer = nullptr;
    QPushButton *m_btnPause = nullptr;
    QPushButton *m_btnEnviro = nullptr;
    QProgressBar *m_testProgress = nullptr;
    QPlainTextEdit *m_reEnviro = nullptr;
};
