# Quorix Mail Repair の画面テキスト(日本語)。
# 参照カタログ pt-BR と同じ ID、同じ順序、同じ変数を持ちます。
# 日本語には複数形がないため、数による分岐はありません。

## 共通

voltar = 戻る
so-leitura = 読み取り専用
passo = ステップ { $n } / 4
passo-nome = ステップ { $n } / 4 · { $nome }
pasta-reparados = 修復済み

## タイトルバー

tb-original = 元のファイルは保護されています
tb-tema = ライトテーマとダークテーマを切り替える
tb-idioma = 言語
tb-minimizar = 最小化
tb-maximizar = 最大化 / 元に戻す
tb-fechar = 閉じる

## 判定

estado-integro-chip = 正常
estado-integro-titulo = メールボックスは正常です
estado-reparavel-chip = 修復可能
estado-reparavel-titulo = すべてのメッセージを保存できます
estado-parcial-chip = 部分的に回復
estado-parcial-titulo = メールボックスを保存できますが、一部のメッセージは不完全です
estado-sem-conteudo-chip = メッセージなし
estado-sem-conteudo-titulo = このファイルにはメッセージが見つかりませんでした

## ステップ(サイドバー)

trilho-titulo = ステップ
tela-caixa = メールボックス
tela-diagnostico = 診断
tela-salvar = 保存
tela-relatorio = レポート
trilho-lendo = メールボックスを読み込み中…
trilho-nao-leu = 読み込めませんでした
trilho-andamento = 保存中…
trilho-concluido = 保存しました
trilho-falhou = 保存できませんでした
trilho-escolha = 形式を選んでください
trilho-original-dica = 元のファイルは読み取るだけで、変更されることはありません。
trilho-original = 元のファイル
trilho-nunca-alterado = 変更されません
modo = モード
modo-guiado = ガイド
modo-tecnico = 技術者向け
sobre-versao = バージョン { $versao }

## 1. メールボックス

caixa-titulo = メールボックスを選んでください
caixa-lead = 問題のある PST、OST、MBOX ファイルを開いてください。ファイルには一切手を加えずに調べます。
caixa-arraste = メールボックスのファイルをここにドラッグしてください
caixa-arraste-outra = 別のファイルをドラッグすると入れ替わります
caixa-formatos = PST、OST、MBOX(サイズは問いません)
caixa-escolher = ファイルを選択
caixa-tipo-ost = Outlook オフライン メールボックス (OST)
caixa-tipo-pst = Outlook データ ファイル (PST)
caixa-tipo-mbox = MBOX メールボックス
caixa-tirar = { $nome } を外す
promessa-intacto = 元のファイルはそのまま
promessa-intacto-texto = ファイルは読み取るだけで、結果は新しいフォルダーに保存されます。
promessa-previa = 保存する前に確認
promessa-previa-texto = フォルダーを見て回り、回復したメッセージを読めます。
promessa-local = すべてお使いのコンピューターで
promessa-local-texto = インターネットには何も送信されません。
caixa-onde = Outlook は通常、ドキュメント › Outlook ファイル、または AppData › Local › Microsoft › Outlook にメールボックスを保存しています。
caixa-pronta = ファイルを選びました。元のファイルは変更されません。
caixa-escolha = 始めるにはファイルを選んでください。
caixa-examinar = メールボックスを調べる

## 2. 診断

diag-examinando = メールボックスを調べています…
diag-nao-leu = このメールボックスを読み込めませんでした
diag-lead = すべてのメッセージとフォルダーを確認します。このステップでは何も書き込みません。
diag-trocar = ファイルを変更
diag-nada-gravado = まだ何も書き込んでいません。
diag-salvar-converter = 保存または変換
diag-escolher = 保存方法を選ぶ
diag-conferindo = { $total } 件中 { $feitos } 件のメッセージを確認中
diag-indices = ファイルのインデックスを読み込み中…
diag-varrendo = メールボックスのメッセージを読み込み中…
diag-demora = 大きなメールボックスでは数分かかることがあります。
diag-pastas = フォルダー
diag-pastas-h = メッセージがあるもの
diag-mensagens = メッセージ
diag-mensagens-h = メールボックス内で見つかったもの
diag-incompletas = 不完全
diag-incompletas-h = 一部が欠けて戻るもの
diag-ilegiveis = 読み取り不能
diag-ilegiveis-h = もう読めないもの
diag-integra-dica = このメールボックスは修復の必要はありませんが、コピーを保存したり、別の形式に変換したりできます。
resumo-sem-conteudo = このファイルには保存できるメールがありません。
resumo-integro = { $n } 件のメッセージはすべて完全な状態です。
resumo-reparavel = { $n } 件のメッセージが見つかり、修復後はすべて完全です。
resumo-parcial = { $n } 件のメッセージが見つかりました。そのうち { $ruins } 件は不完全か、もう読めません。

## プレビュー

previa-titulo = プレビュー
previa-dica = 保存される内容を確認できます。ここでの操作でファイルが変わることはありません。
previa-pastas = フォルダー
previa-mensagens = メッセージ
previa-sem-remetente = (差出人なし)
previa-sem-assunto = (件名なし)
previa-sem-nome = (名前なし)
previa-sem-texto = (本文なし)
previa-mais = さらに表示(残り { $n } 件)
previa-so-subpastas = このフォルダーにはサブフォルダーしかありません。
previa-escolha = 読むメッセージを選んでください。
previa-ilegivel = このメッセージを読み込めませんでした。
previa-de = 差出人
previa-para = 宛先
previa-data = 日付
previa-danificada = このメッセージは破損しています。一部が欠けている可能性があります。

## 3. 保存

fmt-pst = 新しい PST ファイル
fmt-pst-texto = Outlook でそのまま開ける新しい Unicode PST。
fmt-mbox = MBOX
fmt-mbox-texto = フォルダーごとに 1 ファイル。Thunderbird や Apple Mail などで使えます。
fmt-eml = EML メッセージ
fmt-eml-texto = メッセージごとに 1 ファイル。どのメールソフトでも開けます。
salvar-titulo = どの形式で保存しますか?
salvar-lead = 結果は元のファイルの隣の { $pasta } フォルダーに保存されます。上書きされるものはありません。
salvar-formato = 形式
salvar-recomendado = おすすめ
salvar-mbox-pst = MBOX メールボックスを PST にすることはできません。MBOX か EML を選んでください。
dividir-titulo = PST を分割する
dividir-dica = 小さいファイルのほうが Outlook で速く開けます。
dividir = 分割
dividir-nao = 1 ファイル
dividir-ano = 年ごと
dividir-tamanho = サイズごと
dividir-gb = 各パートの最大サイズ (GB)
dividir-minimo = 各パートは 0.1 GB 以上にしてください。
salvar-protegido = 元のファイルは保護されたままです。
salvar-como = { $formato } で保存

## 保存中

tarefa-inicio = 元のファイルを確認
tarefa-gravacao = メッセージを書き込む
tarefa-fim = 確認して完了
licao-inicio = まずは指紋を取ります
licao-gravacao = 1 通ずつ
licao-fim = 最後の確認
licao-trabalhando = 作業中
licao-preparando = 準備中
licao-abrindo = 書き込みを始めるためにメールボックスを開いています。
licao-titulo = その間に
salvando-pronto = 完了しました!
salvando-falhou = 保存できませんでした
salvando-como = { $formato } で保存中
salvando-gravadas = これまでに { $n } 件のメッセージを書き込みました。
salvando-preparando = 保存の準備をしています…
salvando-demora = 数分かかることがあります。ウィンドウを閉じないでください。
salvando-ver = レポートを見る

## 記録の段階(技術者向けモード)

etapa-inicio = 開始
etapa-leitura = 読み込み
etapa-gravacao = 書き込み
etapa-fim = 終了

## 4. レポート

rel-pronto = メールボックスを保存しました
rel-pronto-texto = 元のファイルの隣の { $pasta } フォルダーにあります。
rel-falhou = メールボックスは保存されませんでした
rel-falhou-texto = 元のファイルはそのままです。理由は下をご覧ください。
rel-salvas = 保存済み
rel-salvas-h = 書き込んだメッセージ
rel-incompletas = 不完全
rel-incompletas-h = 一部が欠けたまま書き込んだもの
rel-original = 元のファイル
rel-intacto = 変更なし
rel-atencao = 注意
rel-sha = SHA-256 で確認済み
rel-relatorio = レポート
rel-salvo = 保存済み
rel-mostrar = 表示
rel-abrir = 開く
rel-verificacao = 確認
rel-verificacao-ok = 元のファイルは変わっていません。
rel-verificacao-ver = 作業中に元のファイルが変わりました。ファイルを確認してください。
rel-versao = バージョン
rel-outlook = Outlook で開くには、[ファイル] › [開く/エクスポート] › [Outlook データ ファイルを開く] を選び、{ $pasta } フォルダーの PST を選んでください。
rel-outra = 別のメールボックスを修復
rel-abrir-pasta = { $pasta } フォルダーを開く
rel-nao-abriu = { $caminho } を開けませんでした。

## ファイルの選択

dialogo-titulo = メールボックスを選ぶ
dialogo-caixas = メールボックス
dialogo-todos = すべてのファイル

## サンプルデータ(プログラムの外でページを見るためだけのもの)

amostra-caminho = C:\Users\ana\Documents\Outlook ファイル\ana.pst
amostra-tamanho = 2.4 GB
amostra-descricao = Outlook データ ファイル (Unicode PST)
amostra-achado = 3 件のメッセージに、最後まで読めなかった添付ファイルがあります。
amostra-raiz = 佐藤 杏のメールボックス
amostra-entrada = 受信トレイ
amostra-enviados = 送信済みアイテム
amostra-projetos = プロジェクト
amostra-arquivo = アーカイブ
amostra-pessoa-1 = 鈴木 美香
amostra-pessoa-2 = 高橋 健
amostra-pessoa-3 = 田中 大輔
amostra-assunto-1 = お客様向け提案書の改訂版
amostra-assunto-2 = 木曜日の打ち合わせ
amostra-assunto-3 = 旅行の写真
amostra-assunto-4 = 月次売上報告
amostra-corpo = 佐藤さん{"\u000A"}{"\u000A"}提案書の改訂版をお送りします。第 2 フェーズの期限を変更し、研修の予算を追加しました。{"\u000A"}{"\u000A"}よろしくお願いします。{"\u000A"}鈴木
amostra-anexo-1 = 提案書-v3.pdf
amostra-anexo-2 = 予算.xlsx
amostra-diario-inicio = 元のファイルの指紋を取りました。
amostra-diario-gravacao = 新しいフォルダーにメッセージを書き込んでいます。
amostra-diario-fim = 元のファイルをもう一度確認しました。変わっていません。
