#pragma once

class QWidget;

// Help > About: the program's name and version, what it is, and the copyright and licence of the copyright file's
// first "Files:" paragraph, the one that covers the whole program; the whole file (share/doc/qov/copyright) under
// the box's details.
class AboutBox
{
public:
    // Application-modal over the parent until the user closes it.
    static void vShow(QWidget* pcParent);
};
