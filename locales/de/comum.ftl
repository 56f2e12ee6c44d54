### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = Start
etapa-diagnostico = Diagnose
etapa-reparo = Reparatur
etapa-validacao = Prüfung
etapa-fim = Ende
etapa-extracao = Extraktion

## Conferência do original

erro-nao-encontrado = Datei nicht gefunden: { $caminho }
erro-nao-e-arquivo = keine Datei: { $caminho }
erro-leitura = Lesefehler: { $erro }
erro-original-mudou = das Original hat sich während der Arbeit geändert (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Repariert
