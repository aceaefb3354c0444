#pragma once

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>
#include <utility>

// The Device menu's models sit in one submenu per family. These find a model by its type code there, and pick one
// from the pop-up of models with the keyboard, as a user would.

// The entry of the model of that type code in one of the menu's submenus, and the submenu's own entry; both null
// when no submenu holds it.
inline std::pair<QAction*, QAction*> cFindModelEntry(const QMenu& cMenu, int32_t lType)
{
    for (QAction* pcGroup : cMenu.actions())
        if (pcGroup->menu() != nullptr)
            for (QAction* pcModel : pcGroup->menu()->actions())
                if (pcModel->data().toInt() == lType)
                    return {pcModel, pcGroup};
    return {nullptr, nullptr};
}

// With the pop-up of models shown: moves to the family's submenu, opens it with Right and takes the model with
// Return.
inline void vPickModelFromPopup(QWidget* pcPopup, int32_t lType)
{
    auto* pcMenu = qobject_cast<QMenu*>(pcPopup);
    ASSERT_NE(pcMenu, nullptr);
    const auto [pcModel, pcGroup] = cFindModelEntry(*pcMenu, lType);
    ASSERT_NE(pcModel, nullptr) << lType;
    pcMenu->setActiveAction(pcGroup);
    QKeyEvent cRight(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(pcMenu, &cRight);
    QMenu* pcFamily = pcGroup->menu();
    ASSERT_TRUE(pcFamily->isVisible());
    pcFamily->setActiveAction(pcModel);
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pcFamily, &cReturn);
}
