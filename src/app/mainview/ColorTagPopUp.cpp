/*
 * Fills a combo box with eight localised colour entries whose item data is the tag number, so that
 * selecting and reading back go by that data and not by the row.
 */
#include "app/mainview/ColorTagPopUp.h"

#include "controls/lists/NumberToImageTransformer.h"
#include "controls/lists/QXListImages.h"
#include "localisation/QXLocalizationDictionary.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace ColorTagPopUp {

void fill(QComboBox *popUp)
{
    static const char *const names[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "COLOR_TAG_GRAY", "None"};
    popUp->clear();
    for (int tag = 0; tag < 8; ++tag) {
        const QImage dot = QXListImages::imageNamed(NumberToImageTransformer::imageNameForColorTag(tag));
        popUp->addItem(QIcon(QPixmap::fromImage(dot)), localizedString(QString::fromLatin1(names[tag])), tag);
    }
}

void select(QComboBox *popUp, int colorTag)
{
    // Values outside 0 to 7 fall back to the None entry: -1 and 8 both select tag 7.
    const int index = popUp->findData(colorTag >= 0 && colorTag <= 7 ? colorTag : 7);
    popUp->setCurrentIndex(index);
}

int selectedTag(const QComboBox *popUp)
{
    return popUp->currentData().isValid() ? popUp->currentData().toInt() : 7;
}

} // namespace ColorTagPopUp
