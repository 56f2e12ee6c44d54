### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = 開始
etapa-diagnostico = 診断
etapa-reparo = 修復
etapa-validacao = 検証
etapa-fim = 終了
etapa-extracao = 抽出

## Conferência do original

erro-nao-encontrado = ファイルが見つかりません: { $caminho }
erro-nao-e-arquivo = ファイルではありません: { $caminho }
erro-leitura = 読み込みエラー: { $erro }
erro-original-mudou = 作業中に元のファイルが変更されました (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = 修復済み
