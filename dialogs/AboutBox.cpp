#include "dialogs/AboutBox.h"

#include "ProgramInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace
{
// What a paragraph of a machine-readable copyright file says: its Copyright field, and the text under its License
// field (continuation lines, " ." between paragraphs of the text).
struct CCopyrightParagraph
{
    QString strCopyright;
    QString strLicence;
};

CCopyrightParagraph cFirstFilesParagraph(const QString& strFile)
{
    CCopyrightParagraph cParagraph;
    bool bInFiles = false;
    QString strField;
    for (const QString& strLine : strFile.split('\n'))
    {
        if (strLine.trimmed().isEmpty())
        {
            // Blank lines before the first Files field merely separate earlier paragraphs; the
            // first one after it ends the search, so later Files paragraphs are not read.
            if (bInFiles)
                break;
            continue;
        }
        if (!strLine.startsWith(' '))
        {
            strField = strLine.section(':', 0, 0);
            const QString strValue = strLine.section(':', 1).trimmed();
            if (strField == "Files")
                bInFiles = true;
            else if (bInFiles && strField == "Copyright")
                cParagraph.strCopyright = strValue;
            continue;
        }
        if (!bInFiles || strField != "License")
            continue;
        QString& strLicence = cParagraph.strLicence;
        // Wrapped lines are joined with one space, so the box can wrap them to its own width; a
        // lone dot becomes an empty line, after which no space is added.
        if (strLine.trimmed() == ".")
            strLicence += "\n\n";
        else
            strLicence += (strLicence.isEmpty() || strLicence.endsWith('\n') ? "" : " ") + strLine.trimmed();
    }
    return cParagraph;
}

// The copyright and licence lines of the box.
QString strCopyrightText(const QString& strCopyrightFile)
{
    const CCopyrightParagraph cParagraph = cFirstFilesParagraph(strCopyrightFile);
    QStringList cLines;
    if (!cParagraph.strCopyright.isEmpty())
        cLines << QString::fromUtf8("Copyright \u00a9 ") + cParagraph.strCopyright;
    cLines << cParagraph.strLicence;
    return cLines.join('\n');
}
} // namespace

void AboutBox::vShow(QWidget* pcParent)
{
    QMessageBox cBox(pcParent);
    cBox.setWindowTitle("About Qov");
    cBox.setWindowModality(Qt::ApplicationModal);
    cBox.setTextFormat(Qt::RichText);
    // The text is shown as rich text, so both constants are escaped to keep characters such as &
    // or < from being read as markup.
    cBox.setText(QString("<h3>Qov %1</h3><p>%2.</p>")
                     .arg(QString(QOV_PROGRAM_VERSION).toHtmlEscaped(), QString(QOV_PROGRAM_SUMMARY).toHtmlEscaped()));
    const QString strCopyright = QString::fromUtf8(QOV_COPYRIGHT_FILE);
    cBox.setInformativeText(strCopyrightText(strCopyright));
    cBox.setDetailedText(strCopyright);
    if (!QApplication::windowIcon().isNull())
        cBox.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    cBox.addButton(QMessageBox::Ok);
    cBox.exec();
}
