### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = inizio
etapa-diagnostico = diagnosi
etapa-reparo = riparazione
etapa-validacao = verifica
etapa-fim = fine
etapa-extracao = estrazione

## Conferência do original

erro-nao-encontrado = file non trovato: { $caminho }
erro-nao-e-arquivo = non è un file: { $caminho }
erro-leitura = errore di lettura: { $erro }
erro-original-mudou = l'originale è cambiato durante il lavoro (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Riparati
