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
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ミルトア</source>
        <translation>Miltoa</translation>
    </message>
    <message>
        <source>URLをクリップボードにコピーします。</source>
        <translation>Copies the URL to the clipboard.</translation>
    </message>
    <message>
        <source>Mailアドレスをクリップボードにコピーします。</source>
        <translation>Copies the mail address to the clipboard.</translation>
    </message>
</context>
<context>
    <name>ClassOverview</name>
    <message numerus="yes">
        <source>%1人中</source>
        <extracomment>Of how many pupils (those with both figures).</extracomment>
        <translation>
            <numerusform>of %n pupil</numerusform>
            <numerusform>of %n pupils</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1人</source>
        <extracomment>How many of them were faster to sound.</extracomment>
        <translation>
            <numerusform>%n</numerusform>
            <numerusform>%n</numerusform>
        </translation>
    </message>
    <message>
        <source>音の方が速かった人：%1%2</source>
        <translation>Faster to sound: %2 %1</translation>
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
    <message>
        <source>クラスの結果</source>
        <translation>Class results</translation>
    </message>
    <message>
        <source>期間の始め</source>
        <translation>Start of the period</translation>
    </message>
    <message>
        <source>期間の終わり</source>
        <translation>End of the period</translation>
    </message>
    <message>
        <source>学年</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>児童・生徒ごとの結果</source>
        <translation>Results per pupil</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>光 最速
（ms）</source>
        <translation>Light fastest
(ms)</translation>
    </message>
    <message>
        <source>光 中央値
（ms）</source>
        <translation>Light median
(ms)</translation>
    </message>
    <message>
        <source>音 最速
（ms）</source>
        <translation>Sound fastest
(ms)</translation>
    </message>
    <message>
        <source>音 中央値
（ms）</source>
        <translation>Sound median
(ms)</translation>
    </message>
    <message>
        <source>測定
（回）</source>
        <translation>Trials
(count)</translation>
    </message>
    <message>
        <source>フライング
（回）</source>
        <translation>Too soon
(count)</translation>
    </message>
    <message>
        <source>速すぎ
（回）</source>
        <translation>Too fast
(count)</translation>
    </message>
    <message>
        <source>遅すぎ
（回）</source>
        <translation>Too slow
(count)</translation>
    </message>
    <message>
        <source>%1〜%2 ms の試行から</source>
        <translation>from trials of %1 to %2 ms</translation>
    </message>
    <message>
        <source>その人の光の試行（%1〜%2 ms）の中央値</source>
        <translation>the median of the pupil&apos;s light trials (%1 to %2 ms)</translation>
    </message>
    <message>
        <source>その人の音の試行（%1〜%2 ms）の中央値</source>
        <translation>the median of the pupil&apos;s sound trials (%1 to %2 ms)</translation>
    </message>
    <message>
        <source>%1 ms 未満：刺激に反応したにしては速すぎる試行</source>
        <translation>under %1 ms: too fast to be a reaction to the stimulus</translation>
    </message>
    <message>
        <source>%1 ms を超えた：よそ見などで刺激を見ていなかった試行</source>
        <translation>over %1 ms: the stimulus was missed, e.g. looking away</translation>
    </message>
    <message>
        <source>中央値：その人の試行を速い順に並べた真ん中の値です。最速・中央値・クラスの数字には %1〜%2 ms の試行だけを使います。%1 ms 未満（速すぎ：刺激を待たずに押した）と %2 ms を超えた試行（遅すぎ：よそ見など）は回数だけ数えます。</source>
        <translation>Median: the middle one of the pupil&apos;s trials in order of speed. The fastest, the median and the class figures use only trials of %1 to %2 ms. Trials under %1 ms (too fast: pressed without waiting for the stimulus) and over %2 ms (too slow: looking away and the like) are only counted.</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>CSVに書き出す</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>期間</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>〜</source>
        <translation>to</translation>
    </message>
    <message>
        <source>光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;数字に入れなかった試行：速すぎ %1回・遅すぎ %2回</source>
        <translation>  Trials left out of the figures: too fast %1, too slow %2</translation>
    </message>
    <message>
        <source>クラスの結果.csv</source>
        <translation>class-results.csv</translation>
    </message>
    <message>
        <source>%1 に書き出せませんでした</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>印刷プレビュー</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1&#x3000;&#x3000;%2</source>
        <translation>%1    %2</translation>
    </message>
    <message>
        <source>ミルトア-クラスの結果</source>
        <translation>Miltoa-class results</translation>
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
    <message>
        <source>Windows の DWM（画面に出た時刻を DWM が知らせます）</source>
        <translation>Windows's DWM (it tells when the picture reached the screen)</translation>
    </message>
    <message>
        <source>%1、押した時刻は Windows がマウスの操作を受け取った時刻</source>
        <translation>%1; a press's time is when Windows received it from the mouse</translation>
    </message>
</context>
<context>
    <name>FalseStartDialog</name>
    <message>
        <source>フライング!!</source>
        <translation>Too soon!!</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>フォルダーの参照</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>フォルダー</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>このフォルダーは見つかりません。</source>
        <translation>This folder is not found.</translation>
    </message>
    <message>
        <source>フォルダーを確かめています…</source>
        <translation>Checking the folder…</translation>
    </message>
    <message>
        <source>フォルダー %1 が応答しません。別のフォルダーを選んでください。</source>
        <translation>The folder %1 does not answer. Choose another folder.</translation>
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
    <name>LightTrialWindow</name>
    <message>
        <source>トラが出現したときに、ウィンドウの中で</source>
        <translation>When the tiger appears,</translation>
    </message>
    <message>
        <source>トラ</source>
        <translation>Tiger</translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>ミルトア</source>
        <translation>Miltoa</translation>
    </message>
</context>
<context>
    <name>OverviewChart</name>
    <message>
        <source>光と音の反応時間（ひとりひとりの中央値）</source>
        <translation>Light and sound reaction times (each pupil&apos;s median)</translation>
    </message>
    <message>
        <source>ひとりひとり</source>
        <translation>Pupils</translation>
    </message>
    <message>
        <source>外れ値（箱から遠い人）</source>
        <translation>Outliers (far from the box)</translation>
    </message>
    <message>
        <source>クラスの平均</source>
        <translation>Class mean</translation>
    </message>
    <message>
        <source>光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>反応時間（ms）</source>
        <translation>Reaction time (ms)</translation>
    </message>
</context>
<context>
    <name>OverviewReport</name>
    <message>
        <source>%1：記録なし</source>
        <translation>%1: no records</translation>
    </message>
    <message>
        <source>%1：平均 %2 ms・中央値 %3 ms（%4人）</source>
        <translation>%1: mean %2 ms, median %3 ms (%4 pupils)</translation>
    </message>
    <message>
        <source>クラスの結果&#x3000;学年：%1</source>
        <translation>Class results    Grade: %1</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>all</translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>期間：%1&#x3000;&#x3000;印刷日：%2</source>
        <translation>Period: %1    Printed: %2</translation>
    </message>
    <message>
        <source>光</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>一人ひとりの値は、その人の %1 ms以上 %2 ms以下の試行の中央値です。</source>
        <translation>Each pupil&apos;s figure is the median of their trials from %1 ms to %2 ms.</translation>
    </message>
    <message>
        <source>どの値にも入れなかった試行：%1 ms未満（速すぎ）%2回、%3 ms超（見ていなかった）%4回</source>
        <translation>Trials left out of every figure: under %1 ms (too fast) %2, over %3 ms (not watching) %4</translation>
    </message>
    <message>
        <source>学年</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>光 最速</source>
        <translation>Light fastest</translation>
    </message>
    <message>
        <source>（ms）</source>
        <translation>(ms)</translation>
    </message>
    <message>
        <source>光 中央値</source>
        <translation>Light median</translation>
    </message>
    <message>
        <source>音 最速</source>
        <translation>Sound fastest</translation>
    </message>
    <message>
        <source>音 中央値</source>
        <translation>Sound median</translation>
    </message>
    <message>
        <source>測定</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>（回）</source>
        <translation>(count)</translation>
    </message>
    <message>
        <source>フライング</source>
        <translation>Too soon</translation>
    </message>
    <message>
        <source>速すぎ</source>
        <translation>Too fast</translation>
    </message>
    <message>
        <source>遅すぎ</source>
        <translation>Too slow</translation>
    </message>
    <message>
        <source>%1&#x3000;&#x3000;%2</source>
        <translation>%1    %2</translation>
    </message>
</context>
<context>
    <name>PairChart</name>
    <message>
        <source>ひとりひとりの光と音</source>
        <translation>Each pupil&apos;s light and sound</translation>
    </message>
    <message>
        <source>音が速い</source>
        <translation>Sound faster</translation>
    </message>
    <message>
        <source>光が速い・同じ</source>
        <translation>Light faster or equal</translation>
    </message>
    <message>
        <source>光＝音</source>
        <translation>Light = sound</translation>
    </message>
    <message>
        <source>光（ms）</source>
        <translation>Light (ms)</translation>
    </message>
    <message>
        <source>音（ms）</source>
        <translation>Sound (ms)</translation>
    </message>
</context>
<context>
    <name>PrintLayout</name>
    <message>
        <source>氏名：%1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>%1 %2 %3&#x3000;&#x3000;氏名：%4</source>
        <translation>%1, %2, %3    Name: %4</translation>
    </message>
    <message numerus="yes">
        <source>%1組</source>
        <translation>
            <numerusform>class %n</numerusform>
            <numerusform>class %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1番</source>
        <translation>
            <numerusform>no. %n</numerusform>
            <numerusform>no. %n</numerusform>
        </translation>
    </message>
    <message>
        <source>ミルトア-%1-</source>
        <translation>Miltoa-%1-</translation>
    </message>
</context>
<context>
    <name>ResultsPrinter</name>
    <message>
        <source>プリンタ設定</source>
        <translation>Printer setup</translation>
    </message>
    <message>
        <source>このプリンタを使う</source>
        <translation>Use this printer</translation>
    </message>
    <message>
        <source>選択したプリンタは有効ではありません</source>
        <translation>The chosen printer is not valid</translation>
    </message>
    <message>
        <source>プリンターが設定されていないので、印刷できません。
このコンピューターにプリンターを追加して、メニューの右にあるプリンターのボタン（%1）で選んでください。
PDF ファイルにするときは、そのボタンで「%2」を選んでください</source>
        <translation>No printer is set up, so nothing can be printed.
Add a printer to this computer and choose it with the printer button to the right of the menu (%1).
For a PDF file, choose &quot;%2&quot; with that button</translation>
    </message>
</context>
<context>
    <name>ResultsTableWindow</name>
    <message>
        <source>反応結果</source>
        <translation>Results</translation>
    </message>
</context>
<context>
    <name>RunProtocol</name>
    <message>
        <source>光の刺激</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>音の刺激</source>
        <translation>Sound</translation>
    </message>
    <message numerus="yes">
        <source>第%1回目</source>
        <translation>
            <numerusform>Trial %n</numerusform>
            <numerusform>Trial %n</numerusform>
        </translation>
    </message>
    <message>
        <source>リタイア</source>
        <translation>Gave up</translation>
    </message>
    <message numerus="yes">
        <source>%1／５回目</source>
        <translation>
            <numerusform>Trial %n of 5</numerusform>
            <numerusform>Trial %n of 5</numerusform>
        </translation>
    </message>
    <message>
        <source>フライング！&#x3000;１回目からやり直します。</source>
        <translation>Too soon! Starting again from trial 1.</translation>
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
    <message>
        <source>サウンド %1 が見つかりません</source>
        <translation>Sound %1 is not found</translation>
    </message>
    <message>
        <source>音の出力装置がありません</source>
        <translation>No sound output device</translation>
    </message>
    <message>
        <source>Windows オーディオ サービスが動いていません</source>
        <translation>The Windows Audio service is not running</translation>
    </message>
    <message>
        <source>音の出力装置が外されたか、使えなくなりました</source>
        <translation>The sound output device was removed or can no longer be used</translation>
    </message>
    <message>
        <source>音の出力装置の形式に対応していません</source>
        <translation>The sound output device&apos;s format is not supported</translation>
    </message>
    <message>
        <source>WASAPI（聞こえた時刻をオーディオ クロックが知らせます）</source>
        <translation>WASAPI (the audio clock reports when the sound was heard)</translation>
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
    <message>
        <source>鳥の声がした時、ウィンドウの中で</source>
        <translation>When you hear the bird,</translation>
    </message>
</context>
<context>
    <name>Subject</name>
    <message>
        <source>%1&#x3000;%2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1&#x3000;%2&#x3000;%3</source>
        <translation>%1 %2 %3</translation>
    </message>
</context>
<context>
    <name>SubjectDialog</name>
    <message>
        <source>氏名入力</source>
        <translation>Pupil</translation>
    </message>
    <message>
        <source>学年</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>４桁番号</source>
        <translation>4-digit number</translation>
    </message>
    <message>
        <source>学年＋出席番号</source>
        <translation>Grade + class number</translation>
    </message>
    <message>
        <source>氏名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>「その他」、名簿が無い時、氏名を直接入力する</source>
        <translation>For &quot;その他&quot; or when there is no roster, type the name here</translation>
    </message>
    <message>
        <source>名簿フォルダー設定</source>
        <translation>Roster folder</translation>
    </message>
    <message>
        <source>名簿ファイルを読み込めません（%1）: %2</source>
        <translation>The roster file cannot be read (%1): %2</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>ふつうのファイルではありません</source>
        <translation>not an ordinary file</translation>
    </message>
    <message>
        <source>読み取りが許可されていません</source>
        <translation>reading is not permitted</translation>
    </message>
    <message>
        <source>開けません</source>
        <translation>it cannot be opened</translation>
    </message>
    <message>
        <source>読み取り中にエラーが起きました</source>
        <translation>an error occurred while reading</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>この名簿ファイルは、CSVファイルではありません。</source>
        <translation>This roster file is not a CSV file.</translation>
    </message>
    <message>
        <source>ファイルが空です。1行目に、番号・ふりがな・氏名の3つの欄をカンマ（,）で区切って書いてください。</source>
        <translation>The file is empty. On the first line, write the three fields number, reading and name, separated by commas (,).</translation>
    </message>
    <message>
        <source>1行目が空の行です。名簿は1行目から、番号・ふりがな・氏名の3つの欄をカンマ（,）で区切って書いてください。</source>
        <translation>The first line is empty. Start the roster on the first line, with the three fields number, reading and name separated by commas (,).</translation>
    </message>
    <message>
        <source>文字だけのファイルではありません。表計算ソフトのファイルや「Unicode テキスト」は読めません。「CSV」か「CSV UTF-8」の形式で保存してください。</source>
        <translation>This is not a plain text file. A spreadsheet&apos;s own file and &quot;Unicode Text&quot; cannot be read. Save it as &quot;CSV&quot; or &quot;CSV UTF-8&quot;.</translation>
    </message>
    <message>
        <source>欄がタブで区切られています。欄はカンマ（,）で区切ってください（表計算ソフトでは「CSV」の形式で保存します）。</source>
        <translation>The fields are separated by tabs. Separate them by commas (,) (in a spreadsheet program, save as &quot;CSV&quot;).</translation>
    </message>
    <message>
        <source>全角のカンマ（，）は区切りになりません。欄は半角のカンマ（,）で区切ってください。</source>
        <translation>A full-width comma does not separate fields. Separate them by the ordinary comma (,).</translation>
    </message>
    <message>
        <source>カンマ（,）がありません。1行目には、番号・ふりがな・氏名の3つの欄を区切るカンマが2つ以上必要です。</source>
        <translation>There is no comma (,). The first line needs at least two commas, separating the three fields number, reading and name.</translation>
    </message>
    <message>
        <source>カンマ（,）が1つしかありません。1行目には、番号・ふりがな・氏名の3つの欄を区切るカンマが2つ以上必要です。</source>
        <translation>There is only one comma (,). The first line needs at least two commas, separating the three fields number, reading and name.</translation>
    </message>
    <message>
        <source>%1行目：「%2」</source>
        <translation>Line %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>氏名を入力してください</source>
        <translation>Please enter the name.</translation>
    </message>
    <message>
        <source>名簿フォルダー %1 が応答しません。
氏名を入力するか、別の名簿フォルダーを選んでください</source>
        <translation>The roster folder %1 does not answer.
Type the name, or choose another roster folder</translation>
    </message>
    <message>
        <source>名簿を読み込み中…</source>
        <translation>Reading the roster…</translation>
    </message>
</context>
<context>
    <name>TableRules</name>
    <message>
        <source>刺  激</source>
        <translation>Stimulus</translation>
    </message>
    <message>
        <source>１</source>
        <translation>1</translation>
    </message>
    <message>
        <source>２</source>
        <translation>2</translation>
    </message>
    <message>
        <source>３</source>
        <translation>3</translation>
    </message>
    <message>
        <source>４</source>
        <translation>4</translation>
    </message>
    <message>
        <source>５</source>
        <translation>5</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>反応結果 : 氏名&#x3000;【%1】</source>
        <translation>Results: %1</translation>
    </message>
</context>
<context>
    <name>TimeTexts</name>
    <message>
        <source>%1秒&#x3000;</source>
        <translation>%1 s </translation>
    </message>
    <message>
        <source>%1m秒</source>
        <translation>%1 ms</translation>
    </message>
</context>
<context>
    <name>TitleWindow</name>
    <message numerus="yes">
        <source>結果フォルダーにまだ送れていない記録が%1件あります。
このコンピューターに残しておき、次に起動したときに送ります。</source>
        <translation>
            <numerusform>%n record has not yet been sent to the results folder.
It stays on this computer and is sent the next time the program starts.</numerusform>
            <numerusform>%n records have not yet been sent to the results folder.
They stay on this computer and are sent the next time the program starts.</numerusform>
        </translation>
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
    <message numerus="yes">
        <source>未送信の記録：%1件</source>
        <translation>
            <numerusform>Records not sent: %n</numerusform>
            <numerusform>Records not sent: %n</numerusform>
        </translation>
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
    <message>
        <source>ミルトア</source>
        <translation>Miltoa</translation>
    </message>
    <message>
        <source>光の刺激</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>音の刺激</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>表の初期化</source>
        <translation>Clear table</translation>
    </message>
    <message>
        <source>反応結果の印刷</source>
        <translation>Print results</translation>
    </message>
    <message>
        <source>終&#x3000;&#x3000;了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>プリンタ設定</source>
        <translation>Printer setup</translation>
    </message>
    <message>
        <source>結果フォルダー設定</source>
        <translation>Results folder</translation>
    </message>
    <message>
        <source>クラスの結果</source>
        <translation>Class results</translation>
    </message>
    <message>
        <source>ヘルプ表示</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>実験結果がないので、印刷できません。</source>
        <translation>There are no results, so there is nothing to print.</translation>
    </message>
    <message>
        <source>あなたの反応結果を印刷しますか？</source>
        <translation>Print your results?</translation>
    </message>
    <message>
        <source>印刷確認</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>測定の記録を保存するフォルダーを選んでください。</source>
        <translation>Choose the folder where the records are kept.</translation>
    </message>
    <message>
        <source>測定する人：%1</source>
        <translation>Measuring: %1</translation>
    </message>
    <message>
        <source>結果フォルダー %1 が応答しません。
記録はこのコンピューターに残してあり、応答がありしだい送ります</source>
        <translation>The results folder %1 does not answer.
The records are kept on this computer and will be sent as soon as it answers</translation>
    </message>
</context>
<context>
    <name>TrialResultDialog</name>
    <message>
        <source>反応した秒数</source>
        <translation>Reaction time</translation>
    </message>
    <message>
        <source>第１回目</source>
        <translation>Trial 1</translation>
    </message>
    <message>
        <source>m秒</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>TrialWindow</name>
    <message>
        <source>反応エリア</source>
        <translation>Response area</translation>
    </message>
    <message>
        <source>
すばやく左クリックしてください。
５回、反応速度を測定します。

では、[Start !]ボタンを押して、始めましょう。</source>
        <translation>
click the left button in the window at once.
Your reaction is measured 5 times.

Press the [Start !] button to begin.</translation>
    </message>
</context>
</TS>
