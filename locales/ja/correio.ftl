### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = 読み込み
correio-etapa-gravacao = 書き込み

## Situação e tipo da caixa

correio-estado-integro = 正常: 修正は不要です
correio-estado-reparavel = 破損していますが、すべてのメッセージが完全に戻ります
correio-estado-parcial = 破損しています: 一部のメッセージは不完全な状態で戻ります
correio-estado-sem-conteudo = メッセージが見つかりません
correio-situacao = 状態: { $estado }。
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = 旧形式の PST (ANSI、Outlook 97–2002)
correio-tipo-ost = OST (Outlook/Exchange のキャッシュ)
correio-tipo-mbox = MBOX メールボックス

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = 復元されたアイテム
correio-pasta-raiz = (ファイルのルート)
correio-pasta-mensagens = メッセージ
correio-pasta-sem-nome = フォルダー
correio-sem-assunto = 件名なし
correio-anexo = 添付ファイル
correio-caixa = メールボックス

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }、{ $tamanho }: フォルダー { $pastas } 個、メッセージ { $mensagens } 件。
correio-pst-nome-caixa = メールボックス名: { $nome }
correio-pst-cabecalho = ファイルのヘッダーが壊れています。形式は内容から判別しました。
correio-pst-cortado = ファイルが途中で切れています (コピーまたはダウンロードの中断)。末尾にあった内容は失われました。
correio-pst-indices = 内部インデックスが破損していました。ファイル全体を走査してメッセージを見つけました。
correio-pst-nomes-achados = プロパティ名のマップがインデックスにありませんでした。ファイルのブロックの中から見つけました。
correio-pst-achadas = 一覧から消えていて再び見つかったフォルダーとメッセージ: { $pastas } と { $mensagens }。
correio-pst-sem-pasta = フォルダーを失ったメッセージ (「{ $pasta }」に入ります): { $n }。
correio-pst-danificadas = 一部が破損したメッセージ (不完全な状態で戻ります): { $n }。
correio-pst-ilegiveis = もう読み取れないメッセージ: { $n }。
correio-pst-ost = OST は Exchange または Outlook.com アカウントのローカル コピーです。新しい PST はアカウントなしでどの Outlook でも開けます。
correio-pst-senha = メールボックスには Outlook のパスワードが設定されていました。新しい PST にはパスワードがありません。

## Diagnóstico de MBOX

correio-mbox-resumo = MBOX メールボックス、{ $tamanho }: メッセージ { $mensagens } 件 (完全なもの { $inteiras } 件)。
correio-mbox-sem-separador = メッセージ間の区切り行を失ったメッセージ: { $n }。
correio-mbox-separador-falso = 本文中の "From " 行で 2 つに分かれていたメッセージ: { $n }。
correio-mbox-zerado = ディスク上でゼロで埋められた部分があるメッセージ: { $n }。
correio-mbox-cortadas = 末尾が切れているメッセージ: { $n }。
correio-mbox-repetidas = 重複しているメッセージ: { $n }。

## Gravação

correio-conferindo = 開始前に元のファイルのフィンガープリント (SHA-256) を確認しています。
correio-original-aberto = 元のファイルを読み取り専用で開きました。フィンガープリントを保存しました (SHA-256 { $hash }…)。
correio-original-igual = 元のファイルはまったく変わっていません (SHA-256 確認済み)。
correio-gravando-pst = 新しい PST を書き込んでいます。
correio-dividido = 結果を { $n } 個の PST ファイルに分割しました。
correio-convertendo = メッセージを { $formato } に変換しています。
correio-fragmentos = メール ヘッダーのない断片 (除外しました): { $n }。
correio-salvas = 保存したメッセージ: { $n }。
correio-incompletas = 不完全な状態で保存したもの (元のファイルで一部が失われています): { $n }。
correio-ilegiveis = もう読み取れなかったメッセージ: { $n }。
correio-sistema = Outlook が自動で作り直すためコピーしなかった Outlook の内部アイテム (システム フォルダー): { $n }。
correio-rotulo-reparado = { $base } (修復済み)
correio-rotulo-sem-data = { $base } (日付なし)
correio-rotulo-parte = { $base } (パート { $parte })
correio-dividir-ano = 年

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - レポート
correio-rel-original = 元のファイル:
correio-rel-tamanho = サイズ:
correio-rel-resultado = 結果:
correio-rel-passos = 手順
correio-rel-nome = { $nome } - レポート

## Erros de comandos e tarefas

correio-erro-sem-pst = このファイルには PST や OST のデータが見つかりませんでした。
correio-erro-ler = ファイルを読み取れませんでした: { $erro }
correio-erro-pasta = フォルダーではなく、メールボックスのファイル (.pst、.ost、.mbox) を選んでください。
correio-erro-nenhuma-aberta = 開いているメールボックスはありません。
correio-erro-mensagem = このメッセージはもう読み取れません。
correio-erro-sem-mensagens = このファイルにメール メッセージが見つかりませんでした
correio-erro-mbox-pst = MBOX から PST への変換はまだ利用できません。MBOX または EML で保存してください
correio-erro-divisao = "{ $texto }" は "{ $ano }" でも GB 単位のサイズでもありません
correio-erro-salvar = 保存できませんでした: { $erro }
correio-erro-relatorio = レポートを書き込めませんでした: { $erro }

correio-pst-alem-do-fim = インデックスが指しているのに、ファイルが切れた位置より後にあって失われた部分: { $n }。
correio-pst-indices-perdidos = 復元できなかった内部インデックスの部分 (そこに記録されていたメッセージは失われた可能性があります): { $n }。
correio-pst-perdidas = 一覧には残っているのに、ファイルにはもう存在しないフォルダーとメッセージ (失われました): { $pastas } と { $mensagens }。
correio-pst-nomes = プロパティ名の対応表が破損していました。名前付きのフィールド (分類や予定・連絡先の詳細など) がメッセージから欠けている可能性があります。
correio-colunas-demais = 形式の上限 255 を超えたため省いた宛先一覧の列: { $n }。
correio-nomes-cheios = 新しい PST の名前マップがいっぱいのため省いた名前付きプロパティ: { $n }。
correio-tipos-invalidos = 無効な種類のため省いたプロパティ (元のファイルで読めなかったもの): { $n }。
correio-recusada = PST 形式に収まらない大きさのメッセージを 1 件除外しました。
correio-recusadas = PST 形式に収まらない大きさのため除外したメッセージ: { $n }。

## 保存: ユーザーが対処できる失敗の原因

correio-erro-pasta-sem-permissao = フォルダー { $pasta } に書き込む権限がありません。書き込めるご自分のフォルダー (ドキュメントなど) にメールボックスをコピーし、そのコピーを開いてください。
correio-erro-pasta-so-leitura = フォルダー { $pasta } は読み取り専用のディスクにあります。書き込めるご自分のフォルダー (ドキュメントなど) にメールボックスをコピーし、そのコピーを開いてください。
correio-erro-disco-cheio = フォルダー { $pasta } のディスクがいっぱいです。空き領域を増やすか、空きのあるディスクにメールボックスをコピーし、そのコピーを開いてください。
correio-erro-pasta-sumiu = フォルダー { $pasta } がもうありません (ディスクが外されたか、フォルダーが削除されました)。ディスクを確認するか、ご自分のフォルダーにメールボックスをコピーし、そのコピーを開いてください。
correio-erro-caminho-longo = フォルダー { $pasta } のパスが長すぎます。パスの短いフォルダー (ドキュメントなど) にメールボックスをコピーし、そのコピーを開いてください。
correio-erro-disco = フォルダー { $pasta } のディスクで書き込みエラーが起きました。ディスクを確認するか、別のディスクにメールボックスをコピーし、そのコピーを開いてください。
correio-erro-pasta-link = { $pasta } は別の場所へのショートカット (シンボリック リンク) で、保存はショートカットを通りません。そのショートカットを削除するか名前を変えるか、別のフォルダーにメールボックスをコピーし、そのコピーを開いてください。
correio-erro-sem-leitura = { $caminho } を読み取る権限がありません。ご自分のフォルダー (ドキュメントなど) にメールボックスをコピーし、そのコピーを開いてください。
correio-original-encolheu = 保存中に元のファイルが縮んだか消えました (ディスクの取り外し、ネットワークの切断、または別のプログラムによる変更)。出力フォルダーには何も書き込んでいません。
correio-rascunhos-recolhidos = 中断した保存が残した作業フォルダー (削除しました): { $n }。
