// SPDX-License-Identifier: MIT
#include "system/QtFilePrompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Checks the message boxes and the progress dialog of QtFilePrompts by operating them as a user
// would. Ask() blocks until its box is closed, so each row of answers() first queues a timer that
// runs inside the box's event loop, records the box in a Seen and then clicks a button or presses
// a key. Only after Ask() has returned are its answer and the record compared with the row. The
// progress test needs no timer, since control comes back while the dialog exists. Declaring the
// two enums as metatypes lets them travel through the test's data columns.
Q_DECLARE_METATYPE(PromptKind)
Q_DECLARE_METATYPE(PromptAnswer)

namespace {

// What the user saw in the message box and did there.
struct Seen
{
    // Kept sorted by text, because the order in which a message box lists its buttons can vary
    // with the platform's style.
    QStringList buttons;
    QString title;
    QString text;
    QFont font;
    // Starts as false, so a box that was never seen fails the check for modality.
    bool modal = false;
};

// Answers the message box that opens next: clicks the button with the
// given text, or presses the given key.
void answerNextBox(Seen &seen, const QString &button, Qt::Key key)
{
    // The zero timer can't fire until an event loop runs, which is the one the box starts, so this
    // must be called before Ask(). The record is captured by reference and must outlive the timer;
    // the button text is copied.
    QTimer::singleShot(0, qApp, [&seen, button, key] {
        // The result is null when no modal window is open or it is something other than a message
        // box. The record then keeps its defaults.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Everything is read before the answer is given, because a click or a key may close the
        // box.
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.font = box->font();
        seen.modal = box->isModal();
        // An empty button text selects the key press. Otherwise the key is ignored, which is why
        // the rows that click can pass 0.
        if (button.isEmpty()) {
            QTest::keyClick(box, key);
            return;
        }
        // The whole text has to match, mnemonic included, as in "はい(&Y)". When none matches,
        // nothing is clicked.
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == button)
                b->click();
        }
    });
}

} // namespace

// The file-operation service's dialogs as the user meets them: their
// buttons, and which answer each button, Enter and Esc give.
class tst_QtFilePrompts : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<PromptKind>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("buttons");
        // These lists must be in sorted order, as the recorded texts are: by character code い
        // comes before は, and キ before ス before 削.
        const QStringList yesNo{"いいえ(&N)", "はい(&Y)"};
        const QStringList insteadButtons{"キャンセル", "スキップ(&S)", "削除(&D)"};
        const QStringList failedButtons{"キャンセル", "スキップ(&S)"};
        const int none = 0;
        QTest::newRow("trash: yes") << PromptKind::ConfirmTrash << "はい(&Y)" << none << PromptAnswer::Yes << yesNo;
        // Declining gives Cancel and not Skip; Skip is expected only for the kinds that have a
        // button for it.
        QTest::newRow("trash: no") << PromptKind::ConfirmTrash << "いいえ(&N)" << none << PromptAnswer::Cancel << yesNo;
        QTest::newRow("trash: Enter") << PromptKind::ConfirmTrash << "" << int(Qt::Key_Return) << PromptAnswer::Yes
                                      << yesNo;
        QTest::newRow("trash: Esc") << PromptKind::ConfirmTrash << "" << int(Qt::Key_Escape) << PromptAnswer::Cancel
                                    << yesNo;
        QTest::newRow("for good: yes") << PromptKind::ConfirmDelete << "はい(&Y)" << none << PromptAnswer::Yes << yesNo;
        // Enter means Yes when moving to the trash but Cancel here, so a hasty Enter can't remove
        // a file for good.
        QTest::newRow("for good: Enter does not delete")
            << PromptKind::ConfirmDelete << "" << int(Qt::Key_Return) << PromptAnswer::Cancel << yesNo;
        QTest::newRow("for good: Esc") << PromptKind::ConfirmDelete << "" << int(Qt::Key_Escape) << PromptAnswer::Cancel
                                       << yesNo;
        QTest::newRow("no trash: delete")
            << PromptKind::DeleteInstead << "削除(&D)" << none << PromptAnswer::Yes << insteadButtons;
        QTest::newRow("no trash: skip") << PromptKind::DeleteInstead << "スキップ(&S)" << none << PromptAnswer::Skip
                                        << insteadButtons;
        QTest::newRow("no trash: cancel")
            << PromptKind::DeleteInstead << "キャンセル" << none << PromptAnswer::Cancel << insteadButtons;
        // Enter and Esc part ways for this kind: Enter passes over the one file, Esc gives Cancel.
        QTest::newRow("no trash: Enter does not delete")
            << PromptKind::DeleteInstead << "" << int(Qt::Key_Return) << PromptAnswer::Skip << insteadButtons;
        QTest::newRow("no trash: Esc") << PromptKind::DeleteInstead << "" << int(Qt::Key_Escape) << PromptAnswer::Cancel
                                       << insteadButtons;
        QTest::newRow("failed: skip") << PromptKind::Failed << "スキップ(&S)" << none << PromptAnswer::Skip
                                      << failedButtons;
        QTest::newRow("failed: cancel") << PromptKind::Failed << "キャンセル" << none << PromptAnswer::Cancel
                                        << failedButtons;
        QTest::newRow("failed: Esc") << PromptKind::Failed << "" << int(Qt::Key_Escape) << PromptAnswer::Cancel
                                     << failedButtons;
    }
    void answers()
    {
        QFETCH(PromptKind, kind);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, buttons);
        QWidget owner;
        // An unusual family and a fractional size make it unlikely that the box shows this font by
        // chance.
        QFont programFont(QStringLiteral("ＭＳ Ｐゴシック"));
        programFont.setPointSizeF(9.75);
        owner.setFont(programFont);
        owner.show();
        QtFilePrompts prompts;
        Seen seen;
        answerNextBox(seen, button, Qt::Key(key));
        // The timer's answer arrives during this call, so the record is complete once it returns.
        QCOMPARE(prompts.Ask({kind, QStringLiteral("ファイルの削除"), QStringLiteral("'a.jpg' を…"), &owner}), answer);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.title, QStringLiteral("ファイルの削除"));
        QCOMPARE(seen.text, QStringLiteral("'a.jpg' を…"));
        // Qt doesn't pass a parent's font on to child windows by default, so a match shows that
        // the box was given the owner's font.
        QCOMPARE(seen.font, programFont);
        QVERIFY(seen.modal);
    }

    void progress()
    {
        QWidget owner;
        QtFilePrompts prompts;
        // The returned object belongs to the test. Being declared last of the three, it is
        // destroyed before the prompts and the owner.
        const std::unique_ptr<IFileProgress> progress =
            prompts.StartProgress(&owner, QStringLiteral("ごみ箱に移動しています..."), 3);
        // Finding the dialog below the owner also shows that it was created as the owner's child.
        auto *dialog = owner.findChild<QProgressDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ごみ箱に移動しています..."));
        QCOMPARE(dialog->maximum(), 3);
        // Window modality and application modality both pass; what matters is that the user can't
        // work on in the owner meanwhile.
        QVERIFY(dialog->windowModality() != Qt::NonModal);
        auto *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));

        // The number counts the files already finished, so the first of three is announced with 0.
        // A true result means go on.
        QVERIFY(progress->Advance(0, QStringLiteral("a.jpg")));
        QCOMPARE(dialog->labelText(), QStringLiteral("a.jpg"));
        QCOMPARE(dialog->value(), 0);
        QVERIFY(progress->Advance(1, QStringLiteral("b.jpg")));
        // The user's cancel stops the operation before its next file.
        cancel->click();
        // The click itself stops nothing. It is reported by the next Advance(), whose false result
        // tells the caller to leave this file alone.
        QVERIFY(!progress->Advance(2, QStringLiteral("c.jpg")));
    }
};

QTEST_MAIN(tst_QtFilePrompts)
#include "tst_QtFilePrompts.moc"
