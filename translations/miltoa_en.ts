<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>AboutDialog</name>
    <message>
        <source>光の時刻：%1
音の時刻：%2</source>
        <translation>Light times: %1
Sound times: %2</translation>
    </message>
</context>
<context>
    <name>ClassOverviewWindow</name>
    <message>
        <source>結果フォルダー %1</source>
        <translation>Results folder %1</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>フォルダーではありません</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>ふつうのファイルではありません</source>
        <translation>not an ordinary file</translation>
    </message>
    <message>
        <source>%1 MB を超えているため読みませんでした</source>
        <translation>not read, as it is over %1 MB</translation>
    </message>
    <message>
        <source>読み取りが許可されていません</source>
        <translation>reading is not permitted</translation>
    </message>
    <message>
        <source>読み取れませんでした（%1）</source>
        <translation>could not be read (%1)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>読めなかったファイル</source>
        <translation>Files that could not be read</translation>
    </message>
    <message>
        <source>
読み飛ばした行 %1、読めなかったファイル %2</source>
        <translation>
Lines skipped: %1, files not read: %2</translation>
    </message>
</context>
<context>
    <name>DisplayTiming</name>
    <message>
        <source>このコンピューターの時計（描いた後に読みます）</source>
        <translation>this computer&apos;s clock (read after drawing)</translation>
    </message>
    <message>
        <source>Wayland 提示時刻（画面に出た時刻をコンポジターが知らせます）</source>
        <translation>Wayland presentation time (the compositor reports when the picture was shown)</translation>
    </message>
    <message>
        <source>Wayland（コンポジターが受け取ったのを確かめた時刻）</source>
        <translation>Wayland (the time the compositor confirmed it had the picture)</translation>
    </message>
    <message>
        <source>X11 Present 拡張（画面に出た時刻を X サーバーが知らせます）</source>
        <translation>X11 Present extension (the X server reports when the picture was shown)</translation>
    </message>
    <message>
        <source>X11（X サーバーが描き終えたのを確かめた時刻）</source>
        <translation>X11 (the time the X server confirmed it had drawn the picture)</translation>
    </message>
    <message>
        <source>このコンピューターの時計</source>
        <translation>this computer&apos;s clock</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>ミルトア ヘルプ</source>
        <translation>Miltoa Help</translation>
    </message>
    <message>
        <source>ヘルプの本文</source>
        <translation>Help text</translation>
    </message>
</context>
<context>
    <name>SoundOutput</name>
    <message>
        <source>このミルトアは音を出す部品なしで作られています</source>
        <translation>this copy of Miltoa was built without any sound output</translation>
    </message>
    <message>
        <source>%1、サーバーが応答しないときは %2</source>
        <translation>%1; %2 when the server does not answer</translation>
    </message>
    <message>
        <source>PulseAudio（聞こえた時刻をサウンドサーバーが知らせます）</source>
        <translation>PulseAudio (the sound server reports when the sound was heard)</translation>
    </message>
    <message>
        <source>SDL（音を渡した時刻。聞こえた時刻は分かりません）</source>
        <translation>SDL (the time the sound was handed over; when it was heard is not known)</translation>
    </message>
    <message>
        <source>音は出せません（%1）</source>
        <translation>no sound (%1)</translation>
    </message>
    <message>
        <source>応答がありません</source>
        <translation>no answer</translation>
    </message>
</context>
<context>
    <name>SoundTrialWindow</name>
    <message>
        <source>音の出力を準備しています</source>
        <translation>the sound output is getting ready</translation>
    </message>
    <message>
        <source>音が途中で途切れました</source>
        <translation>the sound broke off</translation>
    </message>
    <message>
        <source>サウンド出力</source>
        <translation>sound output</translation>
    </message>
    <message>
        <source>音を出せないため、音の刺激は測定できません。
（%1：%2）
音が出るようになったら、[Start !]ボタンを押してください。</source>
        <translation>There is no sound, so the sound stimulus cannot be measured.
(%1: %2)
When there is sound, press the [Start !] button.</translation>
    </message>
    <message>
        <source>鳥の声を再生できませんでした。この回は数えません。
（%1：%2）
音が出るようになったら、[Start !]ボタンを押して続けてください。</source>
        <translation>The bird call could not be played. This trial does not count.
(%1: %2)
When there is sound, press the [Start !] button to go on.</translation>
    </message>
    <message>
        <source>音が出るようになりました。
[Start !]ボタンを押して続けてください。</source>
        <translation>There is sound now.
Press the [Start !] button to go on.</translation>
    </message>
</context>
<context>
    <name>TitleWindow</name>
    <message>
        <source>結果フォルダーにまだ送れていない記録が%1件あります。
このコンピューターに残しておき、次に起動したときに送ります。</source>
        <translation>%1 record(s) have not yet been sent to the results folder.
They stay on this computer and are sent the next time the program starts.</translation>
    </message>
    <message>
        <source>フォルダーの設定を設定ファイルに保存できませんでした。
%1
次に起動したときは、前の設定に戻ります</source>
        <translation>The folder could not be saved in the settings file.
%1
The next time the program starts, the previous setting comes back.</translation>
    </message>
    <message>
        <source>送っています</source>
        <translation>sending</translation>
    </message>
    <message>
        <source>測定の記録を結果フォルダー %1 に送れません。
%2
記録はこのコンピューターに残してあり、送れるようになりしだい送ります</source>
        <translation>The records cannot be sent to the results folder %1.
%2
They are kept on this computer and are sent as soon as possible.</translation>
    </message>
    <message>
        <source>結果フォルダーが応答しません</source>
        <translation>the results folder does not answer</translation>
    </message>
    <message>
        <source>未送信の記録：%1件</source>
        <translation>Records not sent: %1</translation>
    </message>
    <message>
        <source>送り先：%1
%2</source>
        <translation>To: %1
%2</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>access is not permitted</translation>
    </message>
    <message>
        <source>読み取り専用です</source>
        <translation>it is read-only</translation>
    </message>
    <message>
        <source>ディスクがいっぱいです</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>フォルダーが見つかりません</source>
        <translation>the folder is not found</translation>
    </message>
    <message>
        <source>ネットワークまたはディスクにつながりません</source>
        <translation>the network or the disk cannot be reached</translation>
    </message>
    <message>
        <source>ほかのミルトアが使っています</source>
        <translation>another copy of Miltoa is using it</translation>
    </message>
    <message>
        <source>原因はわかりません</source>
        <translation>the cause is unknown</translation>
    </message>
    <message>
        <source>システムのエラー %1：%2</source>
        <translation>system error %1: %2</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>測定の記録をこのコンピューターに保存できませんでした。
%1
結果フォルダーには送りますが、送る前にプログラムを終えると失われます</source>
        <translation>The record could not be saved on this computer.
%1
It is sent to the results folder, but is lost if the program ends before that.</translation>
    </message>
</context>
</TS>
