// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowName.h"

#include <QFileInfo>
#include <QPluginLoader>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>


namespace {

// Checks the built Designer plugin from outside, through Qt's plugin interfaces, with no control
// class linked in by type. A table row gives a control's class name, base and default size, and
// the parameterised tests run once per row. They find the control's interface by name in the
// shared collection, then check its description, the form XML it offers and the widget it creates.
// A separate test compares the collection with the whole table, so a control added to the plugin
// needs a row here.
struct DesignerControlRow {
    const char *className;
    /// A class the control must be (besides its own): its base.
    const char *inherits;
    // Expected both in the geometry of the form description and as a size the created control
    // accepts.
    QSize defaultSize;
};

// The order counts: the collection test compares these names with the plugin's list position by
// position.
const DesignerControlRow designerControlRows[] = {
    {"Tpgraph", "QWidget", {377, 225}},
    {"TEightCoilDisplay", "QWidget", {210, 210}},
    {"TLinearDisplay", "QFrame", {490, 73}},
    {"TCompass", "QWidget", {150, 150}},
    {"TQuarnWindsock", "TCompass", {150, 150}},
};

/// The plugin as Designer loads it; loaded once for the whole program, as
/// Designer keeps its plugins.
QDesignerCustomWidgetCollectionInterface *designerCollection()
{
    // Being static, the loader outlives the tests that hold pointers into the plugin. instance()
    // loads the library on first use and gives null if that fails, which the cast passes on.
    static QPluginLoader loader(QStringLiteral(VERROLINK_DESIGNER_PLUGIN_FILE));
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
}

// Searches the collection in order and gives nullptr for an unknown name. It uses the collection
// without checking it, so callers first assert that designerCollection() is not null.
QDesignerCustomWidgetInterface *designerWidget(const QString &className)
{
    for (QDesignerCustomWidgetInterface *widget : designerCollection()->customWidgets()) {
        if (widget->name() == className)
            return widget;
    }
    return nullptr;
}

/// The class, object name and geometry size of the form description that
/// Designer places for a new control.
struct PlacedWidget {
    QString className;
    QString objectName;
    QSize size;
};

// Walks the XML once, looking at start elements. The last property name seen is remembered, so a
// width or height counts only while that name is "geometry"; one under a property such as
// "sizeHint" is passed over. Malformed XML ends the loop and fails the check after it, and what
// was read so far is still returned.
PlacedWidget readDomXml(const QString &xml)
{
    PlacedWidget placed;
    QXmlStreamReader reader(xml);
    QString property;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        // The first widget element is the control itself; the empty class name keeps nested
        // widgets from replacing it.
        if (name == QLatin1String("widget") && placed.className.isEmpty()) {
            placed.className = reader.attributes().value(QLatin1String("class")).toString();
            placed.objectName = reader.attributes().value(QLatin1String("name")).toString();
        } else if (name == QLatin1String("property")) {
            property = reader.attributes().value(QLatin1String("name")).toString();
        } else if (property == QLatin1String("geometry") && name == QLatin1String("width")) {
            // readElementText also moves the reader to the closing tag, so the loop goes on behind
            // the number. Text that is no number gives 0.
            placed.size.setWidth(reader.readElementText().toInt());
        } else if (property == QLatin1String("geometry") && name == QLatin1String("height")) {
            placed.size.setHeight(reader.readElementText().toInt());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return placed;
}

TEST(DesignerPluginTest, LoadsAsACollectionOfTheFivePaintedControls)
{
    // A loader of its own gives access to the error text if loading fails. Loaders of the same
    // file share one loaded library, so this does not make a second copy.
    QPluginLoader loader(QStringLiteral(VERROLINK_DESIGNER_PLUGIN_FILE));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    ASSERT_NE(designerCollection(), nullptr);

    QStringList names;
    for (QDesignerCustomWidgetInterface *widget : designerCollection()->customWidgets())
        names.append(widget->name());
    QStringList expected;
    for (const DesignerControlRow &row : designerControlRows)
        expected.append(QString::fromLatin1(row.className));
    // Comparing whole lists also catches a missing, extra or repeated control.
    EXPECT_EQ(names, expected);
}

class DesignerControlTest : public ::testing::TestWithParam<DesignerControlRow> {
};

TEST_P(DesignerControlTest, OffersTheControlInTheQuarnCompGroup)
{
    const DesignerControlRow &row = GetParam();
    ASSERT_NE(designerCollection(), nullptr);
    QDesignerCustomWidgetInterface *widget = designerWidget(QString::fromLatin1(row.className));
    ASSERT_NE(widget, nullptr);

    EXPECT_EQ(widget->group(), QStringLiteral("QuarnComp"));
    EXPECT_FALSE(widget->isContainer());
    EXPECT_FALSE(widget->toolTip().isEmpty());
    EXPECT_FALSE(widget->whatsThis().isEmpty());
    EXPECT_FALSE(widget->icon().isNull());
    // A form made in Designer includes the header by this name from the
    // controls' folder.
    EXPECT_EQ(widget->includeFile(), QString::fromLatin1(row.className) + QStringLiteral(".h"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(VERROLINK_SOURCE_DIR "/src/controls/") + widget->includeFile()));

    // There is no form editor here, so the plugin has to accept a null core.
    widget->initialize(nullptr);
    EXPECT_TRUE(widget->isInitialized());
}

TEST_P(DesignerControlTest, PlacesTheControlAtItsDefaultSize)
{
    const DesignerControlRow &row = GetParam();
    ASSERT_NE(designerCollection(), nullptr);
    QDesignerCustomWidgetInterface *widget = designerWidget(QString::fromLatin1(row.className));
    ASSERT_NE(widget, nullptr);

    const PlacedWidget placed = readDomXml(widget->domXml());
    EXPECT_EQ(placed.className, QString::fromLatin1(row.className));
    EXPECT_FALSE(placed.objectName.isEmpty());
    EXPECT_EQ(placed.size, row.defaultSize);
}

TEST_P(DesignerControlTest, CreatesTheControlOnTheForm)
{
    const DesignerControlRow &row = GetParam();
    ASSERT_NE(designerCollection(), nullptr);
    QDesignerCustomWidgetInterface *widget = designerWidget(QString::fromLatin1(row.className));
    ASSERT_NE(widget, nullptr);

    // The form owns the created control and deletes it at the end of the test, so the control must
    // not be deleted here.
    QWidget form;
    QWidget *control = widget->createWidget(&form);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &form);
    // The plugin carries its own copy of the controls, so their type is
    // known here by the meta-object's name only.
    EXPECT_STREQ(control->metaObject()->className(), row.className);
    // inherits compares class names up the meta-object chain, so it works across the plugin
    // boundary where a cast to the class would not be available.
    EXPECT_TRUE(control->inherits(row.inherits));

    // Designer sizes a placed control by the form description's geometry.
    control->resize(row.defaultSize);
    EXPECT_EQ(control->size(), row.defaultSize);
    // grab renders the control without showing it, so its painting code runs here as well.
    EXPECT_FALSE(control->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(QuarnComp, DesignerControlTest, ::testing::ValuesIn(designerControlRows),
                         [](const ::testing::TestParamInfo<DesignerControlRow> &info) {
                             // The name becomes part of the test's name, which must be unique
                             // within the suite.
                             return rowName(info.param.className);
                         });

} // namespace
